// The message list is drawn as blocks of consecutive messages of one day. A block far from view
// sleeps (see sleepingBlocks): it is left out of rendering at the estimated height below until it
// has been drawn and measured once.

import type { Message } from '../records';
import { dayKey, isOnDay } from '../records';

/** A long day is cut into blocks of at most this many messages, so that no block is slow to draw. */
export const MAX_BLOCK_MESSAGES = 250;

export interface DayBlock {
  /** Day key of the block's messages. */
  day: string;
  /** Timestamp for the day separator's long date, when the block opens a run of its day. */
  separatorTs: string | null;
  messages: Message[];
  /** Height the block is expected to have, in CSS pixels, before it is first laid out. */
  estimatedHeight: number;
}

const SEPARATOR_HEIGHT = 52;
const ROW_BASE_HEIGHT = 36;
const LINE_HEIGHT = 20;
const CHARS_PER_LINE = 42;
const ATTACHMENT_HEIGHT: Record<string, number> = {
  image: 240, sticker: 134, audio: 44, video: 200, vcard: 42, document: 42, unknown: 42,
};
const MISSING_HEIGHT = 20;
/** A poll's question and total, and each of its options with its bar. */
const POLL_HEIGHT = 48;
const POLL_OPTION_HEIGHT = 36;
const LOCATION_HEIGHT = 56;

export function estimateMessageHeight(msg: Message): number {
  if (msg.kind === 'system') return 44;
  let height = ROW_BASE_HEIGHT;
  const att = msg.attachment;
  if (att) height += att.omitted ? MISSING_HEIGHT : ATTACHMENT_HEIGHT[att.kind] ?? MISSING_HEIGHT;
  if (msg.poll) height += POLL_HEIGHT + POLL_OPTION_HEIGHT * (Array.isArray(msg.poll.options) ? msg.poll.options.length : 0);
  else if (msg.location) height += LOCATION_HEIGHT;
  const text = msg.text;
  if (text) {
    // Wrapped lines plus one per line break: close enough, and cheap over a whole conversation.
    let lines = Math.ceil(text.length / CHARS_PER_LINE);
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) lines++;
    height += lines * LINE_HEIGHT;
  }
  return height;
}

/**
 * The block that starts at message `start`: the following messages of the same day, at most
 * `most` of them, and where the next block starts. Blocks are made one at a time, so that the
 * list can draw the first ones before the rest of a long conversation is even split.
 */
export function dayBlockAt(messages: readonly Message[], start: number, most = MAX_BLOCK_MESSAGES): { block: DayBlock; end: number } {
  const first = messages[start];
  const day = dayKey(first.ts);
  const opensDay = start === 0 || !isOnDay(messages[start - 1].ts, day);
  const limit = Math.min(messages.length, start + Math.max(1, Math.min(most, MAX_BLOCK_MESSAGES)));
  let end = start + 1;
  while (end < limit && isOnDay(messages[end].ts, day)) end++;
  const slice = messages.slice(start, end);
  let height = opensDay ? SEPARATOR_HEIGHT : 0;
  for (const msg of slice) height += estimateMessageHeight(msg);
  return { block: { day, separatorTs: opensDay ? first.ts : null, messages: slice, estimatedHeight: height }, end };
}

/** The estimated height of every block of the conversation together, without making the blocks. */
export function estimateListHeight(messages: readonly Message[]): number {
  let height = 0;
  let day: string | null = null;
  for (const msg of messages) {
    if (day === null || !isOnDay(msg.ts, day)) {
      day = dayKey(msg.ts);
      height += SEPARATOR_HEIGHT;
    }
    height += estimateMessageHeight(msg);
  }
  return height;
}
