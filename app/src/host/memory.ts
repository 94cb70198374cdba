// The page's side of the memory commands and of picking a memory file. Every host module is
// imported on first use so that the page starts without them.
import type { Message, OpenResult } from '../records';
import { normaliseCarriedThemes } from '../skins/catalogue';
import { arriveInPieces } from '../chat/arrival';
import { interpretStoredMessages } from '../import/storedMessages';

async function invokeCommand<T>(cmd: string, args: Record<string, unknown>): Promise<T> {
  const { invoke } = await import('./invoke');
  return invoke<T>(cmd, args);
}

/**
 * Open results reach the page with their themes cut down to a theme descriptor's members, and with
 * the export's own wording in stored texts read for what it stands for.
 */
export function normaliseOpenResult(result: OpenResult): OpenResult {
  const messages = result.chat?.messages;
  if (Array.isArray(messages)) interpretStoredMessages(messages);
  return { ...result, themes: normaliseCarriedThemes(result.themes) };
}

export async function openMemoryBytes(bytes: Uint8Array): Promise<OpenResult> {
  // The bridge carries the bytes as a JSON array of integers.
  return normaliseOpenResult(await invokeCommand<OpenResult>('open_kivora', { data: Array.from(bytes) }));
}

export async function openMemoryPath(path: string): Promise<OpenResult> {
  return normaliseOpenResult(await invokeCommand<OpenResult>('open_kivora_path', { path }));
}

/** Messages that come with the open result: enough to draw the first screens of the chat. */
export const FIRST_MESSAGES = 200;

/**
 * Opens by path as `openMemoryPath` does, but the result holds only the chat's first messages; the
 * rest follow in pieces, appended to the same list while the chat is already shown. A long chat
 * then never holds the page up while one huge result arrives and is parsed.
 */
export async function openMemoryPathInPieces(path: string): Promise<OpenResult> {
  const { rest, ...result } = await invokeCommand<OpenResult & { rest: number }>('open_kivora_path_in_pieces', { path, first: FIRST_MESSAGES });
  const opened = normaliseOpenResult(result);
  const messages = opened.chat?.messages;
  if (rest > 0 && Array.isArray(messages)) {
    opened.arrival = arriveInPieces(messages, rest, async (from, count) => {
      const piece = await invokeCommand<Message[]>('chat_messages', { id: opened.id, from, count });
      return Array.isArray(piece) ? interpretStoredMessages(piece) : piece;
    });
  }
  return opened;
}

let mediaServer: Promise<string | null> | undefined;

/**
 * The host's media server's base URL, asked once: null when the host runs none, and the page then
 * reads media through the kivora scheme alone.
 */
export function mediaServerUrl(): Promise<string | null> {
  mediaServer ??= invokeCommand<unknown>('media_server_url', {}).then(
    (url) => (typeof url === 'string' && /^http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]+\/$/.test(url) ? url : null),
    () => null,
  );
  return mediaServer;
}

export async function closeMemory(id: string): Promise<void> {
  await invokeCommand<unknown>('close_kivora', { id });
}

/** The picked memory file's or WhatsApp export's path, or null when the dialog was cancelled or gave anything else. */
export async function pickMemoryFile(): Promise<string | null> {
  const { openFile } = await import('./dialog');
  const picked = await openFile([
    { name: 'Kivora', extensions: ['kivora'] },
    { name: 'WhatsApp', extensions: ['zip', 'txt'] },
  ]);
  return typeof picked === 'string' ? picked : null;
}
