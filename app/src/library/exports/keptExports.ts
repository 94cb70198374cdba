// WhatsApp exports kept in the library: each entry is one chat, made of one or more exports whose copies lie in
// "kivoras/exports/<entry id>/", and its history, the joined messages, beside them.
import type { Locale, Manifest, OpenResult } from '../../records';
import { translate } from '../../i18n/catalogue';
import { parseChat } from '../../import/chatExport';
import { titleFromFileNames } from '../../import/exportTitle';
import { exporterOf } from '../../standalone/importedChat';
import { openExportEntry, readExport, type ExportText } from '../../host/exports';
import type { LibraryEntry } from '../entry';
import { EXPORTS_FOLDER, isExportEntry, type ExportEntry } from './exportEntry';
import { readLibrary, writeLibrary } from '../storage';
import { historyRecord, joinHistories, type HistoryMessage, type Joined } from '../merge/joinHistories';

const loadFs = () => import('../../host/fs');
const loadPath = () => import('../../host/path');

/** The history file: the joined messages and, per export, the names of its files. */
interface HistoryDocument {
  messages: HistoryMessage[];
  media: string[][];
}

export function isExportFileName(name: string): boolean {
  return /\.(?:zip|txt)$/i.test(name);
}

function fileName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

function extensionOf(path: string): string {
  return /\.txt$/i.test(path) ? 'txt' : 'zip';
}

function newEntryId(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(8));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

function sameParticipants(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  const sorted = [...b].sort();
  return [...a].sort().every((name, i) => name === sorted[i]);
}

function dateRangeOf(messages: readonly HistoryMessage[]): { from: string; to: string } | undefined {
  if (messages.length === 0) return undefined;
  let from = messages[0].ts;
  let to = from;
  for (const { ts } of messages) {
    if (ts < from) from = ts;
    if (ts > to) to = ts;
  }
  return { from, to };
}

function manifestOf(entry: ExportEntry): Manifest {
  const manifest: Manifest = {
    title: entry.title,
    displayName: entry.title,
    meSender: entry.export.meSender,
    participants: entry.export.participants,
  } as Manifest;
  if (entry.dateRange) manifest.dateRange = entry.dateRange;
  return manifest;
}

async function absolute(relative: string): Promise<string> {
  const path = await loadPath();
  return path.join(await path.appLocalDataDir(), relative);
}

async function readHistory(entry: ExportEntry): Promise<HistoryDocument> {
  const fs = await loadFs();
  return JSON.parse(await fs.readTextFile(entry.file)) as HistoryDocument;
}

export async function reopenExport(entry: ExportEntry): Promise<OpenResult> {
  const exports = await Promise.all(entry.export.files.map(absolute));
  return openExportEntry(entry.id, manifestOf(entry), await absolute(entry.file), exports);
}

/** Where the export to import lies: a picked path, or bytes dropped onto the window under their file name. */
export type ExportInput = { path: string } | { bytes: Uint8Array; name: string };

export interface ExportImportOptions {
  locale: Locale;
  /** The yes/no question of joining a chat already kept. */
  ask: (question: string) => Promise<boolean>;
}

function refusalText(locale: Locale, read: Awaited<ReturnType<typeof readExport>>): string | undefined {
  if (!('refused' in read)) return undefined;
  if (read.refused === 'no_chat') return translate(locale, 'library.export_no_chat');
  if (read.refused === 'too_many_files') return translate(locale, 'library.export_too_many_files');
  return translate(locale, 'library.export_chat_too_large');
}

/**
 * Reads the export through the host, parses its chat as the stand-alone page does and keeps it: joined to the
 * kept chat it continues when the user says so, else as an entry of its own. Nothing is kept when the export
 * is refused, and a failed join leaves the entry as it was: its new history is listed only once written whole.
 */
export async function importExport(input: ExportInput, options: ExportImportOptions): Promise<{ entry: LibraryEntry; opened: OpenResult }> {
  const fs = await loadFs();
  await fs.mkdir(EXPORTS_FOLDER, true);
  const name = 'path' in input ? fileName(input.path) : input.name;
  // Dropped bytes are put down first, so that the host reads them like a picked file.
  const incoming = 'path' in input ? null : `${EXPORTS_FOLDER}/incoming.${extensionOf(name)}`;
  try {
    if (incoming !== null && 'bytes' in input) await fs.writeFile(incoming, input.bytes);
    const sourcePath = 'path' in input ? input.path : await absolute(incoming as string);
    const read = await readExport(sourcePath);
    const refusal = refusalText(options.locale, read);
    if (refusal !== undefined) throw new Error(refusal);
    const text = read as ExportText;
    const parse = parseChat(text.text);
    if (parse.messages.length === 0) throw new Error(translate(options.locale, 'library.export_no_messages'));

    const copyFrom = 'path' in input ? input.path : (incoming as string);
    const library = await readLibrary();
    for (const candidate of library) {
      if (!isExportEntry(candidate) || !sameParticipants(candidate.export.participants, parse.participants)) continue;
      const kept = await readHistory(candidate).catch(() => null);
      // A kept chat whose history cannot be read is no chat to join.
      if (kept === null || !Array.isArray(kept.messages) || !Array.isArray(kept.media)) continue;
      // Joining is pure and quick: it is worked out first, and kept only when the chats overlap and the user agrees.
      const media = [...kept.media, text.media];
      const names = media.map((list) => new Set(list));
      const source = candidate.export.files.length;
      const joined = joinHistories(kept.messages, parse.messages, source, (from, file) => names[from]?.has(file) === true);
      if (joined.shared === 0) continue;
      if (!(await options.ask(translate(options.locale, 'library.join_ask').replace('{title}', () => candidate.title)))) break;
      return await keepJoined(candidate, joined, media, copyFrom, library);
    }
    return await keepNewExport(parse, text, [text.chatFile, name], copyFrom, library);
  } finally {
    // A dropped export's bytes go whatever happened; a failure to remove them must not hide the import's own.
    if (incoming !== null) await fs.remove(incoming).catch(() => {});
  }
}

async function copyInto(copyFrom: string, to: string): Promise<void> {
  const fs = await loadFs();
  await fs.copyFile(copyFrom, to);
}

async function keepNewExport(
  parse: ReturnType<typeof parseChat>, text: ExportText, names: string[], copyFrom: string, library: LibraryEntry[],
): Promise<{ entry: LibraryEntry; opened: OpenResult }> {
  const fs = await loadFs();
  const id = newEntryId();
  const folder = `${EXPORTS_FOLDER}/${id}`;
  await fs.mkdir(folder, true);
  try {
    const file = `${folder}/0.${extensionOf(copyFrom)}`;
    await copyInto(copyFrom, file);
    const messages = parse.messages.map((message) => historyRecord(message, 0));
    const history = `${folder}/history-0.json`;
    await fs.writeTextFile(history, JSON.stringify({ messages, media: [text.media] } satisfies HistoryDocument));
    const participants = parse.participants;
    const meSender = exporterOf(participants, names) ?? participants[0] ?? '';
    const title = titleFromFileNames(names) ?? participants.find((p) => p !== meSender) ?? participants[0] ?? 'WhatsApp';
    const dateRange = dateRangeOf(messages);
    const entry: ExportEntry = {
      id, title, ...(dateRange ? { dateRange } : {}), file: history, addedAt: new Date().toISOString(),
      export: { files: [file], participants, meSender },
    };
    const opened = await reopenExport(entry);
    await writeLibrary([entry, ...library]);
    return { entry, opened };
  } catch (failure) {
    await fs.remove(folder).catch(() => {});
    throw failure;
  }
}

async function keepJoined(
  entry: ExportEntry, joined: Joined, media: string[][], copyFrom: string, library: LibraryEntry[],
): Promise<{ entry: LibraryEntry; opened: OpenResult }> {
  const fs = await loadFs();
  const source = entry.export.files.length;
  const folder = `${EXPORTS_FOLDER}/${entry.id}`;
  const file = `${folder}/${source}.${extensionOf(copyFrom)}`;
  const history = `${folder}/history-${source}.json`;
  try {
    await copyInto(copyFrom, file);
    await fs.writeTextFile(history, JSON.stringify({ messages: joined.messages, media } satisfies HistoryDocument));
    const dateRange = dateRangeOf(joined.messages);
    const next: ExportEntry = {
      ...entry, ...(dateRange ? { dateRange } : {}), file: history,
      export: { ...entry.export, files: [...entry.export.files, file] },
    };
    const opened = await reopenExport(next);
    await writeLibrary([next, ...library.filter((other) => other.id !== entry.id)]);
    await fs.remove(entry.file).catch(() => {});
    return { entry: next, opened };
  } catch (failure) {
    // The entry still lists its old history and copies; what this join wrote goes.
    for (const written of [file, history]) await fs.remove(written).catch(() => {});
    throw failure;
  }
}
