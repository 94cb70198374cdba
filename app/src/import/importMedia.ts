// The files of an imported export, served to the chat view as object URLs made on first request.
import type { MediaResolver } from '../records';
import { contentTypeOf } from './mediaTypes';

export interface ImportMediaResolver extends MediaResolver {
  readonly size: number;
}

/** Object URLs live as long as the page: bubbles may ask for the same file again at any time. */
export function importMediaResolver(files: ReadonlyMap<string, Uint8Array>): ImportMediaResolver {
  const urls = new Map<string, string>();
  return {
    size: files.size,
    has: (name) => files.has(name),
    url(name) {
      const bytes = files.get(name);
      if (bytes === undefined) return undefined;
      let url = urls.get(name);
      if (url === undefined) {
        url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: contentTypeOf(name) }));
        urls.set(name, url);
      }
      return url;
    },
  };
}
