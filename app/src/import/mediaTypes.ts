// Content types given to the object URLs of an imported export's files.
import { extensionOf } from '../records';

const CONTENT_TYPES: Record<string, string> = {
  jpg: 'image/jpeg', jpeg: 'image/jpeg', png: 'image/png', gif: 'image/gif', heic: 'image/heic',
  bmp: 'image/bmp', webp: 'image/webp',
  opus: 'audio/ogg', ogg: 'audio/ogg', mp3: 'audio/mpeg', m4a: 'audio/mp4', aac: 'audio/aac', wav: 'audio/wav',
  mp4: 'video/mp4', mov: 'video/quicktime', '3gp': 'video/3gpp',
  vcf: 'text/vcard',
  pdf: 'application/pdf',
};

export function contentTypeOf(fileName: string): string {
  const extension = extensionOf(fileName);
  return Object.prototype.hasOwnProperty.call(CONTENT_TYPES, extension)
    ? CONTENT_TYPES[extension]
    : 'application/octet-stream';
}
