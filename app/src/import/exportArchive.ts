// Reading a WhatsApp export ZIP in place: the chat text, the other files as media by base name, and a
// report of how the chat's attachments matched them. Only the archive's directory and its chat text
// are read; media stay where they lie until shown.
import { parseChat, type ParseResult } from './chatExport';
import { blobByteSource, memoryByteSource, type ByteSource } from './byteSource';
import { noMessagesText } from './exportProblems';
import { isChatFileName } from './exportTitle';
import { importMediaResolver, MAX_INFLATED_MEDIA, type ImportMediaResolver } from './importMedia';
import { readZipDirectory, type ZipEntry } from './zipArchive';
import { checkDeclaredSize, readEntryBytes } from './zipEntryData';

export interface ImportReport {
  mediaFiles: number;
  resolved: number;
  missing: string[];
  omitted: number;
}

export interface ImportResult {
  parse: ParseResult;
  media: ImportMediaResolver;
  report: ImportReport;
  /** The names the export came under: the chat file's path in the archive, and the archive's own when known. */
  names: string[];
}

export const NO_CHAT_FILE = 'No se encontró el archivo de chat (.txt) dentro del .zip.';
export const READ_FAILED = 'No se pudo leer el archivo: puede que se haya movido o borrado.';

// Far beyond any real chat (200,000 messages are some 20 MB), and within what one string can hold.
const MAX_CHAT_TEXT = 256 * 2 ** 20;
// An archive up to this size is read whole for its directory and chat, at once, rather than in many
// small reads; its media are still served as slices of the file, and the copy is let go after the import.
const READ_WHOLE_LIMIT = 32 * 2 ** 20;

/** The export's own chat file by its known names, else the first text file, else none. */
export function chooseChatFile<T extends { name: string }>(entries: readonly T[]): T | undefined {
  return entries.find((e) => isChatFileName(e.name)) ?? entries.find((e) => e.name.toLowerCase().endsWith('.txt'));
}

const baseName = (path: string) => path.slice(path.lastIndexOf('/') + 1);

/** Every other file by base name, so attachments resolve whatever folder they sit in; later entries win. */
export function mediaMapOf(entries: readonly ZipEntry[], chat: ZipEntry): Map<string, ZipEntry> {
  const media = new Map<string, ZipEntry>();
  for (const entry of entries) {
    if (entry !== chat && !entry.name.endsWith('/')) media.set(baseName(entry.name), entry);
  }
  return media;
}

export function reportOf(parse: ParseResult, media: ImportMediaResolver): ImportReport {
  const report: ImportReport = { mediaFiles: media.size, resolved: 0, missing: [], omitted: 0 };
  const missing = new Set<string>();
  for (const { attachment } of parse.messages) {
    if (attachment === undefined) continue;
    if (attachment.omitted) report.omitted++;
    else if (media.has(attachment.fileName)) report.resolved++;
    else missing.add(attachment.fileName);
  }
  report.missing = [...missing];
  return report;
}

// Non-fatal: malformed bytes become U+FFFD; the byte-order mark is dropped.
const utf8 = new TextDecoder('utf-8');

/** What is read of an archive before its chat is parsed. */
interface ReadArchive {
  source: ByteSource;
  chat: ZipEntry;
  text: string;
  media: Map<string, ZipEntry>;
}

/** The archive's directory and chat text; every file's declared size is checked before any is shown. */
async function readArchive(source: ByteSource): Promise<ReadArchive> {
  const reading = source.size <= READ_WHOLE_LIMIT ? memoryByteSource(await source.read(0, source.size)) : source;
  const entries = await readZipDirectory(reading);
  const chat = chooseChatFile(entries);
  if (chat === undefined) throw new Error(NO_CHAT_FILE);
  const media = mediaMapOf(entries, chat);
  for (const entry of media.values()) if (entry.method !== 0) checkDeclaredSize(entry, MAX_INFLATED_MEDIA);
  const text = utf8.decode(await readEntryBytes(reading, chat, MAX_CHAT_TEXT));
  return { source, chat, text, media };
}

function importOf({ source, chat, text, media }: ReadArchive): ImportResult {
  const parse = parseChat(text);
  if (parse.messages.length === 0) throw new Error(noMessagesText(chat.name, text));
  const resolver = importMediaResolver(source, media);
  return { parse, media: resolver, report: reportOf(parse, resolver), names: [chat.name] };
}

/** Imports an export from any source of its bytes. Throws with the user's text. */
export async function readExportArchive(archive: ByteSource | Uint8Array): Promise<ImportResult> {
  return importOf(await readArchive('read' in archive ? archive : memoryByteSource(archive)));
}

/** A failed read of the chosen file (moved, removed, unreadable) in the user's words; other failures as they are. */
function inUserWords(failure: unknown): unknown {
  return failure instanceof DOMException ? new Error(READ_FAILED) : failure;
}

/**
 * Imports a chosen file where it lies. The reading starts at once; `pause` (the wait that lets the
 * busy text be painted) runs meanwhile, and the parsing, which holds the page's thread, only after it.
 */
export async function importExportFile(file: Blob, pause: Promise<unknown> = Promise.resolve()): Promise<ImportResult> {
  const reading = readArchive(blobByteSource(file));
  // A failed read is reported once the pause is over, by the await below.
  reading.catch(() => {});
  await pause;
  const result = importOf(await reading.catch((failure) => Promise.reject(inUserWords(failure))));
  if (file instanceof File) result.names.push(file.name);
  return result;
}
