// The library on disk: the index and one encrypted copy per memory, in the app's local data folder.
import type { OpenResult } from '../records';
import { isAndroid } from '../host/environment';
import { closeMemory, openMemoryBytes, openMemoryPathInPieces } from '../host/memory';
import { EXPORTS_FOLDER, exportFolderOf, isExportEntry } from './exports/exportEntry';
import { buildEntry, LIBRARY_FOLDER, LIBRARY_INDEX, libraryCopyPath, type LibraryEntry } from './entry';

const loadFs = () => import('../host/fs');
const loadPath = () => import('../host/path');

/**
 * The stored list, or an empty one when the index is missing, unreadable or not an array.
 * Entries are taken as stored; only elements that are not objects at all are passed over, since
 * nothing could show or find them and a single one would break every screen that lists entries.
 */
export async function readLibrary(): Promise<LibraryEntry[]> {
  try {
    const fs = await loadFs();
    if (!(await fs.exists(LIBRARY_INDEX))) return [];
    const value: unknown = JSON.parse(await fs.readTextFile(LIBRARY_INDEX));
    if (!Array.isArray(value)) return [];
    return value.filter((element): element is LibraryEntry => typeof element === 'object' && element !== null);
  } catch {
    return [];
  }
}

async function ensureLibraryFolder(): Promise<void> {
  const fs = await loadFs();
  await fs.mkdir(LIBRARY_FOLDER, true);
}

export async function writeLibrary(entries: readonly LibraryEntry[]): Promise<void> {
  await ensureLibraryFolder();
  const fs = await loadFs();
  await fs.writeTextFile(LIBRARY_INDEX, JSON.stringify(entries));
}

/**
 * Opens the picked file in the host and, once the host accepted it, stores a copy and lists it
 * first. A file the host refuses leaves the library untouched.
 */
export async function importMemory(pickedPath: string): Promise<{ entry: LibraryEntry; opened: OpenResult }> {
  const fs = await loadFs();
  if (isAndroid()) return importMemoryBytes(await fs.readFile(pickedPath));
  await ensureLibraryFolder();
  const opened = await openMemoryPathInPieces(pickedPath);
  await fs.copyFile(pickedPath, libraryCopyPath(opened.id));
  return listFirst(opened);
}

/** The same for a file the page holds as bytes (Android's picker, a file dropped onto the window). */
export async function importMemoryBytes(bytes: Uint8Array): Promise<{ entry: LibraryEntry; opened: OpenResult }> {
  await ensureLibraryFolder();
  const fs = await loadFs();
  const opened = await openMemoryBytes(bytes);
  await fs.writeFile(libraryCopyPath(opened.id), bytes);
  return listFirst(opened);
}

async function listFirst(opened: OpenResult): Promise<{ entry: LibraryEntry; opened: OpenResult }> {
  const entry = buildEntry(opened.id, opened.manifest, new Date());
  const others = (await readLibrary()).filter((other) => other.id !== entry.id);
  await writeLibrary([entry, ...others]);
  return { entry, opened };
}

export async function reopenMemory(entry: LibraryEntry): Promise<OpenResult> {
  if (isAndroid()) {
    const fs = await loadFs();
    return openMemoryBytes(await fs.readFile(entry.file));
  }
  const path = await loadPath();
  return openMemoryPathInPieces(await path.join(await path.appLocalDataDir(), entry.file));
}

/** Drops the entry and its copy, and tells the host to forget the memory. Gives the written list. */
export async function removeMemory(id: string): Promise<LibraryEntry[]> {
  const entries = await readLibrary();
  const entry = entries.find((candidate) => candidate.id === id);
  if (entry) {
    try {
      const fs = await loadFs();
      // A kept export's copies and history share one folder.
      const copy = isExportEntry(entry) ? exportFolderOf(entry) : entry.file;
      if (await fs.exists(copy)) await fs.remove(copy);
    } catch {
      // A copy that cannot be deleted stays behind, unlisted.
    }
  }
  const kept = entries.filter((candidate) => candidate.id !== id);
  await writeLibrary(kept);
  if (entry && isExportEntry(entry) && !kept.some(isExportEntry)) {
    try {
      const fs = await loadFs();
      if (await fs.exists(EXPORTS_FOLDER)) await fs.remove(EXPORTS_FOLDER);
    } catch {
      // An empty folder left behind holds nothing.
    }
  }
  try {
    await closeMemory(id);
  } catch {
    // The host forgets every memory when it exits anyway.
  }
  return kept;
}
