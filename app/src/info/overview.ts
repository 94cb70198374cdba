// The lists of the chat info's media, links and docs tabs: what each item shows and which
// message it leads back to. Newest first; a month groups the media grid.
import type { AttachmentKind, MediaResolver, Message } from '../records';
import { extensionOf } from '../records';
import { linkPieces } from '../chat/links';
import { mapAddress } from '../chat/kinds/shownTexts';

export interface OverviewItem {
  /** The message the item jumps back to. */
  messageId: Message['id'];
  ts: string;
  sender: string;
}

export interface MediaItem extends OverviewItem {
  kind: Extract<AttachmentKind, 'image' | 'video' | 'sticker'>;
  fileName: string;
}

export interface LinkItem extends OverviewItem {
  url: string;
}

export interface DocItem extends OverviewItem {
  fileName: string;
  /** The extension in capitals ("PDF"), or empty for a name without one. */
  type: string;
  /** Whether the file came with the conversation. */
  present: boolean;
}

export interface MonthGroup<T> {
  /** "YYYY-MM". */
  month: string;
  items: T[];
}

const GRID_KINDS: ReadonlySet<AttachmentKind> = new Set(['image', 'video', 'sticker']);
const DOC_KINDS: ReadonlySet<AttachmentKind> = new Set(['document', 'unknown']);

/** Newest first: by timestamp, and in reverse stored order within the same moment. */
function newestFirst<T extends OverviewItem>(items: T[]): T[] {
  return items.reverse().sort((a, b) => (a.ts < b.ts ? 1 : a.ts > b.ts ? -1 : 0));
}

function itemOf(msg: Message): OverviewItem {
  return { messageId: msg.id, ts: msg.ts, sender: msg.sender ?? '' };
}

/** Every photo, video and sticker whose file is there; left-out and missing files are not shown. */
export function mediaItems(messages: readonly Message[], media: MediaResolver): MediaItem[] {
  const items: MediaItem[] = [];
  for (const msg of messages) {
    const att = msg.attachment;
    if (!att || msg.kind === 'system' || att.omitted || !GRID_KINDS.has(att.kind) || !media.has(att.fileName)) continue;
    items.push({ ...itemOf(msg), kind: att.kind as MediaItem['kind'], fileName: att.fileName });
  }
  return newestFirst(items);
}

/**
 * Every link of every message text, found as the bubbles find them, and the map of every shared
 * place that has one; system notices have none.
 */
export function linkItems(messages: readonly Message[]): LinkItem[] {
  const items: LinkItem[] = [];
  for (const msg of messages) {
    if (msg.kind === 'system') continue;
    const map = msg.location && mapAddress(msg.location);
    if (map) items.push({ ...itemOf(msg), url: map });
    if (!msg.text || !msg.text.includes('http')) continue;
    for (const piece of linkPieces(msg.text)) if (piece.link) items.push({ ...itemOf(msg), url: piece.text });
  }
  return newestFirst(items);
}

/** Every document attachment (a file of no other kind), whether or not its file came along. */
export function docItems(messages: readonly Message[], media: MediaResolver): DocItem[] {
  const items: DocItem[] = [];
  for (const msg of messages) {
    const att = msg.attachment;
    if (!att || msg.kind === 'system' || att.omitted || att.fileName === '' || !DOC_KINDS.has(att.kind)) continue;
    const type = att.fileName.includes('.') ? extensionOf(att.fileName).toUpperCase() : '';
    items.push({ ...itemOf(msg), fileName: att.fileName, type, present: media.has(att.fileName) });
  }
  return newestFirst(items);
}

/** Consecutive items of the same month; items come newest first, so months do too. */
export function byMonth<T extends OverviewItem>(items: readonly T[]): MonthGroup<T>[] {
  const groups: MonthGroup<T>[] = [];
  for (const item of items) {
    const month = item.ts.slice(0, 7);
    const last = groups[groups.length - 1];
    if (last && last.month === month) last.items.push(item);
    else groups.push({ month, items: [item] });
  }
  return groups;
}
