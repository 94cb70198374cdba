// A slice of messages as the worker is sent it: one array per field the insights read, instead of
// an object per message. The page then makes no garbage of its own while it hands over a long
// conversation, and its collector stays out of the chat's frames.
import type { Message } from '../records';
import type { InsightMessage } from './insights';

export interface InsightColumns {
  ts: string[];
  sender: Array<string | null>;
  text: Array<string | undefined>;
  /** 1 for a system notice, 2 for a message with an attachment. */
  flags: Uint8Array;
}

const SYSTEM = 1;
const ATTACHMENT = 2;

export function toColumns(messages: readonly Message[], from: number, to: number): InsightColumns {
  const count = Math.max(0, Math.min(to, messages.length) - from);
  const columns: InsightColumns = { ts: new Array(count), sender: new Array(count), text: new Array(count), flags: new Uint8Array(count) };
  for (let i = 0; i < count; i++) {
    const msg = messages[from + i];
    columns.ts[i] = msg.ts;
    columns.sender[i] = msg.sender;
    columns.text[i] = msg.text;
    columns.flags[i] = (msg.kind === 'system' ? SYSTEM : 0) | (msg.attachment ? ATTACHMENT : 0);
  }
  return columns;
}

/** The messages again, with what the insights read of them. */
export function fromColumns(columns: InsightColumns): InsightMessage[] {
  return columns.ts.map((ts, i) => ({
    ts,
    sender: columns.sender[i],
    kind: columns.flags[i] & SYSTEM ? 'system' : 'text',
    text: columns.text[i],
    attachment: columns.flags[i] & ATTACHMENT ? true : undefined,
  }));
}
