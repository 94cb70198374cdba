// The page's side of the export commands: reading a WhatsApp export through the host, and opening a kept one
// whose media the host serves from its ZIPs.
import type { Manifest, Message, OpenResult } from '../records';
import { arriveInPieces } from '../chat/arrival';
import { FIRST_MESSAGES } from './memory';

async function invokeCommand<T>(cmd: string, args: Record<string, unknown>): Promise<T> {
  const { invoke } = await import('./invoke');
  return invoke<T>(cmd, args);
}

export interface ExportText {
  chatFile: string;
  text: string;
  /** The export's other files, by base name. */
  media: string[];
}

export type ExportRefusal = 'no_chat' | 'too_many_files' | 'chat_too_large';

export function readExport(path: string): Promise<ExportText | { refused: ExportRefusal }> {
  return invokeCommand('read_export', { path });
}

/** Registers a kept chat in the host and gives its first messages; the rest arrive in pieces. */
export async function openExportEntry(id: string, manifest: Manifest, history: string, exports: string[]): Promise<OpenResult> {
  const { rest, ...opened } = await invokeCommand<OpenResult & { rest: number }>('open_export_entry', {
    id, manifest, history, exports, first: FIRST_MESSAGES,
  });
  const messages = opened.chat?.messages;
  if (rest > 0 && Array.isArray(messages)) {
    opened.arrival = arriveInPieces(messages, rest, (from, count) => invokeCommand<Message[]>('chat_messages', { id, from, count }));
  }
  return opened;
}
