import { useEffect, useRef, useState } from 'preact/hooks';
import type { Locale, MediaResolver, Message } from '../records';
import { translate } from '../i18n/catalogue';
import { formatDuration } from '../chat/duration';
import { fetchBlob, playsDirectly } from '../chat/mediaSource';
import { useNearView } from '../chat/useNearView';
import { useLoadableUrl } from '../media/useLoadableUrl';
import { formatDay } from './format';
import type { MediaItem } from './overview';

interface Props {
  item: MediaItem;
  media: MediaResolver;
  locale: Locale;
  onJump: (id: Message['id']) => void;
}

/** How far outside the visible part of the grid a tile already loads its picture. */
const NEAR = '300px 0px';

/**
 * One square of the media grid. Its picture loads only once it comes into view; a video shows a
 * frame of itself, a play mark and its length, read from its metadata.
 */
export function MediaTile({ item, media, locale, onJump }: Props) {
  const ref = useRef<HTMLButtonElement>(null);
  const seen = useNearView(ref, '.info-panel', NEAR);
  const url = media.url(item.fileName);
  const kindLabel = translate(locale, item.kind === 'video' ? 'info.video' : item.kind === 'sticker' ? 'info.sticker' : 'info.photo');
  return (
    <button
      type="button"
      ref={ref}
      class={`info-media-item info-${item.kind}`}
      data-message-id={String(item.messageId)}
      aria-label={`${kindLabel}, ${item.sender}, ${formatDay(item.ts, locale)}`}
      onClick={() => onJump(item.messageId)}
    >
      {seen && url !== undefined && (item.kind === 'video' ? <VideoFrame src={url} /> : <Picture url={url} />)}
    </button>
  );
}

function Picture({ url }: { url: string }) {
  const src = useLoadableUrl(url);
  return src === undefined ? null : <img src={src} alt="" decoding="async" />;
}

/** A video's first frame and its length. The desktop's media scheme cannot feed a video element, so its bytes come through an object URL. */
function VideoFrame({ src }: { src: string }) {
  const [playable, setPlayable] = useState<string | null>(playsDirectly(src) ? src : null);
  const [length, setLength] = useState<number | null>(null);
  useEffect(() => {
    if (playable !== null) return undefined;
    let live = true;
    let made: string | null = null;
    fetchBlob(src)
      .then((blob) => URL.createObjectURL(blob))
      .then((url) => {
        made = url;
        if (live) setPlayable(url);
        else URL.revokeObjectURL(url);
      })
      .catch(() => {});
    return () => {
      live = false;
      if (made) URL.revokeObjectURL(made);
    };
  }, [src]);
  return (
    <>
      {playable !== null && (
        <video
          src={`${playable}#t=0.1`}
          preload="metadata"
          muted
          playsInline
          tabIndex={-1}
          onLoadedMetadata={(e) => setLength((e.currentTarget as HTMLVideoElement).duration)}
        />
      )}
      <span class="info-play" aria-hidden="true">▶</span>
      {length !== null && Number.isFinite(length) && <span class="info-length">{formatDuration(length)}</span>}
    </>
  );
}
