// A library entry that is a kept WhatsApp export: one chat made of one or more exports, with its joined history.
import { LIBRARY_FOLDER, type LibraryEntry } from '../entry';

export const EXPORTS_FOLDER = `${LIBRARY_FOLDER}/exports`;

/** What an entry holds when it is a kept export rather than a memory. */
export interface KeptExport {
  /** The copies, relative to the local data folder, in the order they joined; a message's `source` indexes it. */
  files: string[];
  participants: string[];
  meSender: string;
}

export type ExportEntry = LibraryEntry & { export: KeptExport };

export function isExportEntry(entry: LibraryEntry): entry is ExportEntry {
  const kept = (entry as { export?: unknown }).export;
  return typeof kept === 'object' && kept !== null && Array.isArray((kept as KeptExport).files);
}

/** The folder of a kept export's copies and history, removed with its entry. */
export function exportFolderOf(entry: ExportEntry): string {
  return `${EXPORTS_FOLDER}/${entry.id}`;
}
