import { useEffect, useRef, useState } from 'preact/hooks';
import type { Locale } from '../records';
import { isOnDemand } from '../media/onDemand';
import { fetchBlob, knownUnplayable, knownUnplayableAt, playsDirectly } from './mediaSource';
import { UnplayableMedia } from './UnplayableMedia';
import { useNearView } from './useNearView';

interface Props {
  src: string;
  fileName: string;
  locale: Locale;
}

/**
 * A video with native controls that loads nothing until played. A source the web view cannot
 * play directly is fetched into an object URL when the user first presses play; a file made on
 * demand (inflated from an archive) is made once the video is near, as an engine may offer no
 * press on a video without a source.
 *
 * A source played as it is gets its index looked at on the first press: WebKit at times waits forever
 * on an MP4 cut before it, as it always does on such a blob.
 *
 * The element itself is made only when it first comes near the visible part of the chat: WebKit
 * builds each element's native controls up front, which costs about 100 ms and several megabytes
 * apiece, far too much for the hundreds of videos of a long conversation. Until then a box of the
 * element's default size holds its place.
 */
export function VideoAttachment(props: Props) {
  const slotRef = useRef<HTMLDivElement>(null);
  if (!useNearView(slotRef)) return <div class="video-slot" ref={slotRef} />;
  return <NearVideo key={props.src} {...props} />;
}

function NearVideo({ src, fileName, locale }: Props) {
  const direct = playsDirectly(src);
  const videoRef = useRef<HTMLVideoElement>(null);
  const [source, setSource] = useState<string | undefined>(direct ? src : undefined);
  const [failed, setFailed] = useState(false);
  const fetching = useRef(false);
  const pressed = useRef(false);
  const objectUrl = useRef<string | null>(null);
  const alive = useRef(true);

  useEffect(() => () => {
    alive.current = false;
    if (objectUrl.current) URL.revokeObjectURL(objectUrl.current);
  }, []);

  // Once the element has the object URL made for a press on play, that press plays.
  useEffect(() => {
    if (pressed.current && objectUrl.current !== null && source === objectUrl.current) videoRef.current?.play().catch(() => {});
  }, [source]);

  const load = () => {
    if (source !== undefined || fetching.current) return;
    fetching.current = true;
    fetchBlob(src).then(
      async (file) => {
        const refused = await knownUnplayable(file);
        if (!alive.current) return;
        if (refused) {
          setFailed(true);
          return;
        }
        objectUrl.current = URL.createObjectURL(file);
        setSource(objectUrl.current);
      },
      () => {
        if (alive.current) setFailed(true);
      },
    );
  };

  useEffect(() => {
    if (isOnDemand(src)) load();
  }, []);

  if (failed) return <UnplayableMedia url={src} fileName={fileName} locale={locale} />;

  const onPlay = () => {
    if (direct && !pressed.current) {
      knownUnplayableAt(src).then((refused) => {
        if (refused && alive.current) setFailed(true);
      });
    }
    pressed.current = true;
    load();
  };

  return (
    <video
      ref={videoRef}
      class="video"
      controls
      preload="none"
      src={source}
      onPlay={onPlay}
      onError={() => setFailed(true)}
    />
  );
}
