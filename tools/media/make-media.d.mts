export interface MediaFile {
  name: string;
  kind: 'audio' | 'video' | 'image' | 'sticker' | 'document' | 'vcard';
  type: string;
  seconds?: number;
  width?: number;
  height?: number;
  broken?: string;
  about: string;
  size: number;
}

export const CATALOGUE: readonly Omit<MediaFile, 'size'>[];

/** Writes every file into `dir` and returns the catalogue with each file's size. */
export function makeMedia(dir: string): MediaFile[];
