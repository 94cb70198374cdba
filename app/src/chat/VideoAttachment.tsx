import { useEffect, useRef, useState } from 'preact/hooks';
import { fetchObjectUrl, playsDirectly } from './mediaSource';
import { useNearView } from './useNearView';

interface Props {
  src: string;
}

/**
 * A video with native controls that loads nothing until played. A source the web view cannot
 * play directly is fetched into an object URL when the user first presses play.
 *
 * The element itself is made only when it first comes near the visible part of the chat: WebKit
 * builds each element's native controls up front, which costs about 100 ms and several megabytes
 * apiece, far too much for the hundreds of videos of a long conversation. Until then a box of the
 * element's default size holds its place.
 */
export function VideoAttachment({ src }: Props) {
  const slotRef = useRef<HTMLDivElement>(null);
  if (!useNearView(slotRef)) return <div class="video-slot" ref={slotRef} />;
  return <NearVideo src={src} />;
}

function NearVideo({ src }: Props) {
  const direct = playsDirectly(src);
  const videoRef = useRef<HTMLVideoElement>(null);
  const [objectUrl, setObjectUrl] = useState<string | undefined>(undefined);
  const fetching = useRef(false);

  useEffect(() => {
    setObjectUrl(undefined);
    fetching.current = false;
  }, [src]);
  useEffect(() => () => {
    if (objectUrl) URL.revokeObjectURL(objectUrl);
  }, [objectUrl]);

  const onPlay = () => {
    const video = videoRef.current;
    if (direct || objectUrl || fetching.current || !video) return;
    fetching.current = true;
    fetchObjectUrl(src)
      .then((url) => {
        video.src = url;
        setObjectUrl(url);
        return video.play();
      })
      .catch(() => {
        fetching.current = false;
      });
  };

  return (
    <video
      ref={videoRef}
      class="video"
      controls
      preload="none"
      src={direct ? src : objectUrl}
      onPlay={onPlay}
    />
  );
}
