// Media of a memory opened by the host, served by its kivora scheme.
import type { MediaResolver } from '../records';

/** "kivora://localhost/<id>/<name as one URI component>". */
export function hostMediaUrl(id: string, fileName: string): string {
  return `kivora://localhost/${id}/${encodeURIComponent(fileName)}`;
}

export function hostMediaResolver(id: string, media: readonly string[]): MediaResolver {
  const names = new Set(media);
  return {
    has: (fileName) => names.has(fileName),
    url: (fileName) => (names.has(fileName) ? hostMediaUrl(id, fileName) : undefined),
  };
}
