// The months a book can cover, and the messages of a chosen period.
import type { Message } from '../records';

/** The month "YYYY-MM" of a timestamp. */
export function monthOf(ts: string): string {
  return ts.slice(0, 7);
}

/** Every month that has a message, ascending. */
export function monthsWithMessages(messages: readonly Message[]): string[] {
  const seen = new Set<string>();
  let previous = '';
  for (const msg of messages) {
    if (msg.ts.startsWith(previous) && previous !== '') continue;
    previous = monthOf(msg.ts);
    seen.add(previous);
  }
  return [...seen].sort();
}

/** Whether a message falls in the months from `from` to `to`, both included; an absent end is open. */
export function inPeriod(msg: Message, from: string | undefined, to: string | undefined): boolean {
  const month = monthOf(msg.ts);
  return (from === undefined || month >= from) && (to === undefined || month <= to);
}
