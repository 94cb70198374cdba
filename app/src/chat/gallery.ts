// The photos of a conversation as one gallery for the lightbox: every image attachment whose file
// the media resolver has, in stored order. Stickers are not photos and are left out.
import type { MediaResolver, Message } from '../records';

/** URLs of the conversation's photos, in stored order. */
export function galleryPhotos(messages: readonly Message[], media: MediaResolver): string[] {
  const photos: string[] = [];
  for (const msg of messages) {
    const att = msg.attachment;
    if (!att || att.kind !== 'image' || att.omitted || msg.kind === 'system' || !media.has(att.fileName)) continue;
    const url = media.url(att.fileName);
    if (url !== undefined) photos.push(url);
  }
  return photos;
}

/** Index of the photo to move to from `index`; the gallery stops at both ends instead of wrapping. */
export function stepPhoto(index: number, step: 1 | -1, count: number): number {
  return Math.min(Math.max(index + step, 0), Math.max(count - 1, 0));
}

/** The photos next to `index` (none past either end): the only ones worth loading ahead. */
export function neighbourPhotos(photos: readonly string[], index: number): string[] {
  if (index < 0 || index >= photos.length) return [];
  return [photos[index - 1], photos[index + 1]].filter((url): url is string => url !== undefined);
}
