// A library entry: one memory file the user has opened, as listed in the library index.
import type { DateRange, Manifest } from '../records';

export interface LibraryEntry {
  id: string;
  title: string;
  dateRange?: DateRange;
  file: string;
  addedAt: string;
}

export const LIBRARY_FOLDER = 'kivoras';
export const LIBRARY_INDEX = `${LIBRARY_FOLDER}/index.json`;

export function libraryCopyPath(id: string): string {
  return `${LIBRARY_FOLDER}/${id}.kivora`;
}

function nonEmptyText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/** The title kept in the library: the manifest's title, else its display name, else "Kivora". */
export function entryTitle(manifest: Pick<Manifest, 'title' | 'displayName'>): string {
  if (nonEmptyText(manifest.title)) return manifest.title;
  if (nonEmptyText(manifest.displayName)) return manifest.displayName;
  return 'Kivora';
}

/** Members in the order the index stores them; no dateRange member when the manifest has none. */
export function buildEntry(id: string, manifest: Manifest, addedAt: Date): LibraryEntry {
  const title = entryTitle(manifest);
  const file = libraryCopyPath(id);
  const stamp = addedAt.toISOString();
  return manifest.dateRange == null
    ? { id, title, file, addedAt: stamp }
    : { id, title, dateRange: manifest.dateRange, file, addedAt: stamp };
}
