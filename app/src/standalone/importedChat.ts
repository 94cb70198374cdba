// What an imported export tells about itself: its months, its senders and who exported it.
import { monthAndYear } from '../chat/dates';
import { chatTitleFromName } from '../import/exportTitle';
import type { Locale, Message } from '../records';

/** The chat's first and last month ("marzo 2021 – enero 2023"), one month alone, or none without messages. */
export function monthRange(messages: readonly Message[], locale: Locale): string | undefined {
  if (messages.length === 0) return undefined;
  let first = messages[0].ts;
  let last = first;
  for (const msg of messages) {
    if (msg.ts < first) first = msg.ts;
    if (msg.ts > last) last = msg.ts;
  }
  const from = monthAndYear(first, locale);
  const to = monthAndYear(last, locale);
  return from === to ? from : `${from} – ${to}`;
}

function key(name: string): string {
  return name.trim().toLowerCase();
}

/**
 * In a two-person export named after the other person, the remaining sender: the one who exported
 * the chat. `names` are the chat file's path and the archive's name; any part of them may carry the name.
 */
export function exporterOf(senders: readonly string[], names: readonly string[]): string | undefined {
  if (senders.length !== 2) return undefined;
  for (const name of names) {
    for (const part of name.split('/')) {
      const other = chatTitleFromName(part);
      if (other === null) continue;
      const index = senders.findIndex((sender) => key(sender) === key(other));
      if (index >= 0) return senders[1 - index];
    }
  }
  return undefined;
}
