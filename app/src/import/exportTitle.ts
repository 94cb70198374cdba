// What an export's file names tell: the chat's name ("WhatsApp Chat with Ana.txt", "Chat de WhatsApp con
// Ana", "WhatsApp Chat - Ana.zip" and the like in every language of the tables), and which text file in
// an archive is the chat.
import { EXPORT_FILE_TITLES } from './exportMarkers';

// A name's extension, and the " (1)" that a second download of the same file gets.
const EXTENSION = /\.(?:txt|zip)$/i;
const COPY_NUMBER = /\s*\(\d+\)$/;

function titleOfPart(part: string): string | null {
  const stem = part.trim().replace(EXTENSION, '').replace(COPY_NUMBER, '').trim();
  for (const pattern of EXPORT_FILE_TITLES) {
    const name = pattern.exec(stem)?.[1]?.trim();
    if (name !== undefined && name !== '') return name;
  }
  return null;
}

/** The chat's name in an export's file or folder name (any part of a path), or null when none fits. */
export function chatTitleFromName(name: string): string | null {
  for (const part of name.split(/[/\\]/).reverse()) {
    const title = titleOfPart(part);
    if (title !== null) return title;
  }
  return null;
}

/** The chat's name from the first of `names` (chat file path, archive name) that carries one. */
export function chatTitleOf(names: readonly string[]): string | null {
  for (const name of names) {
    const title = chatTitleFromName(name);
    if (title !== null) return title;
  }
  return null;
}

/** `chatTitleOf` for readers that take a missing title as undefined. */
export function titleFromFileNames(names: readonly string[]): string | undefined {
  return chatTitleOf(names) ?? undefined;
}

// "_chat.txt", and any text file named as the Spanish and English exports name theirs.
const PLAIN_CHAT_FILE = /(?:^|\/)(?:_chat|chat de whatsapp[^/]*|whatsapp chat[^/]*)\.txt$/i;

/** Whether a path in an archive is an export's own chat file: "_chat.txt" or a localized chat file name. */
export function isChatFileName(path: string): boolean {
  if (PLAIN_CHAT_FILE.test(path)) return true;
  const base = path.slice(path.lastIndexOf('/') + 1);
  return base.toLowerCase().endsWith('.txt') && titleOfPart(base) !== null;
}
