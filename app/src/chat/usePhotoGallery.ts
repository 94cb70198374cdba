import { useMemo, useRef } from 'preact/hooks';
import type { MediaResolver, Message } from '../records';
import { galleryPhotos, neighbourPhotos, stepPhoto } from './gallery';

export interface PhotoGallery {
  /** Index of the enlarged photo among the conversation's photos, or -1 when it is not one of them. */
  position: number;
  total: number;
  /** The photos next to the enlarged one, to load ahead. */
  neighbours: string[];
  step: (direction: 1 | -1) => void;
}

/**
 * The conversation's photos around the enlarged one. The list is gathered only while a photo is
 * enlarged, so opening a chat costs nothing more. The index is kept as well as the URL, so that a
 * photo that appears twice is passed through rather than jumped back to.
 */
export function usePhotoGallery(
  messages: readonly Message[],
  media: MediaResolver,
  enlarged: string | null,
  setEnlarged: (url: string) => void,
): PhotoGallery {
  const open = enlarged !== null;
  const photos = useMemo(() => (open ? galleryPhotos(messages, media) : []), [messages, media, open]);
  const last = useRef(-1);
  const position = enlarged === null ? -1 : photos[last.current] === enlarged ? last.current : photos.indexOf(enlarged);
  last.current = position;

  return {
    position,
    total: photos.length,
    neighbours: neighbourPhotos(photos, position),
    step: (direction) => {
      if (position < 0) return;
      const at = stepPhoto(position, direction, photos.length);
      if (at === position) return;
      last.current = at;
      setEnlarged(photos[at]);
    },
  };
}
