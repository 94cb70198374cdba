// The files of an imported export, served to the chat view from where they lie in the chosen file:
// a stored file is an object URL of its slice of the file, with no copy; a deflated one is inflated
// the first time it is shown (an on-demand address).
import type { MediaResolver } from '../records';
import { onDemandUrl } from '../media/onDemand';
import type { ByteSource } from './byteSource';
import { contentTypeOf } from './mediaTypes';
import type { ZipEntry } from './zipArchive';
import { readEntryBlob } from './zipEntryData';

/** The most a deflated file may grow to: more than this is not held in the page's memory. */
export const MAX_INFLATED_MEDIA = 2 * 2 ** 30;

export interface ImportMediaResolver extends MediaResolver {
  readonly size: number;
}

/** Addresses live as long as the page: bubbles may ask for the same file again at any time. */
export function importMediaResolver(source: ByteSource, files: ReadonlyMap<string, ZipEntry>): ImportMediaResolver {
  const urls = new Map<string, string>();
  const addressOf = (name: string, entry: ZipEntry) => {
    const type = contentTypeOf(name);
    if (entry.method === 0 && source.slice) return URL.createObjectURL(source.slice(entry.dataOffset, entry.compressedSize, type));
    return onDemandUrl(() => readEntryBlob(source, entry, type, MAX_INFLATED_MEDIA));
  };
  return {
    size: files.size,
    has: (name) => files.has(name),
    url(name) {
      const entry = files.get(name);
      if (entry === undefined) return undefined;
      let url = urls.get(name);
      if (url === undefined) {
        url = addressOf(name, entry);
        urls.set(name, url);
      }
      return url;
    },
  };
}
