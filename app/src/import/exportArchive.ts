// Reading a WhatsApp export ZIP: the chat text, the other files as media by base name, and a report of
// how the chat's attachments matched them.
import { parseChat, type ParseResult } from './chatExport';
import { noMessagesText } from './exportProblems';
import { isChatFileName } from './exportTitle';
import { importMediaResolver, type ImportMediaResolver } from './importMedia';
import { readZipEntries, type ZipEntry } from './zipArchive';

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

/** The export's own chat file by its known names, else the first text file, else none. */
export function chooseChatFile(entries: readonly ZipEntry[]): ZipEntry | undefined {
  return entries.find((e) => isChatFileName(e.name)) ?? entries.find((e) => e.name.toLowerCase().endsWith('.txt'));
}

const baseName = (path: string) => path.slice(path.lastIndexOf('/') + 1);

/** Every other file by base name, so attachments resolve whatever folder they sit in; later entries win. */
export function mediaMapOf(entries: readonly ZipEntry[], chat: ZipEntry): Map<string, Uint8Array> {
  const media = new Map<string, Uint8Array>();
  for (const entry of entries) {
    if (entry !== chat && !entry.name.endsWith('/')) media.set(baseName(entry.name), entry.data);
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

export function readExportArchive(bytes: Uint8Array): ImportResult {
  const entries = readZipEntries(bytes);
  const chat = chooseChatFile(entries);
  if (chat === undefined) throw new Error(NO_CHAT_FILE);
  const text = utf8.decode(chat.data);
  const parse = parseChat(text);
  if (parse.messages.length === 0) throw new Error(noMessagesText(chat.name, text));
  const media = importMediaResolver(mediaMapOf(entries, chat));
  return { parse, media, report: reportOf(parse, media), names: [chat.name] };
}

/**
 * Reads a chosen file whole and imports it. The reading starts at once; `pause` (the wait that lets the
 * busy text be painted) runs meanwhile, and the import itself, which holds the page's thread, only after it.
 */
export async function importExportFile(file: Blob, pause: Promise<unknown> = Promise.resolve()): Promise<ImportResult> {
  const reading = file.arrayBuffer();
  // A failed read is reported once the pause is over, by the await below.
  reading.catch(() => {});
  await pause;
  const result = readExportArchive(new Uint8Array(await reading));
  if (file instanceof File) result.names.push(file.name);
  return result;
}
