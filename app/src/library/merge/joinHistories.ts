// One history from several exports of a chat. Two exports overlap where one phone exported after the other, or
// where two phones exported the same chat; the overlap must show once, while messages that really repeat stay.
import type { Attachment, Message } from '../../records';

/** A message of a kept history, with the number of the export it came from. */
export type HistoryMessage = Omit<Message, 'raw'> & { source: number };

const MARKS = /[\u200e\u200f\u202a-\u202e\ufeff]/g;
const SPACE = /[\s\u00a0\u202f]+/g;

function normalised(text: string | undefined): string {
  return text === undefined ? '' : text.replace(MARKS, '').replace(SPACE, ' ').trim();
}

/**
 * What makes two records the same message: the minute (Android exports have no seconds), the sender and the
 * content. For media only "a file, with this caption" counts: each phone names the same photo differently
 * ("IMG-….jpg (file attached)", "<attached: 00000450-PHOTO-….jpg>") or leaves it out ("<Media omitted>").
 */
export function matchKey(message: Omit<Message, 'raw'>): string {
  const minute = message.ts.slice(0, 16);
  const sender = message.sender ?? '';
  let content: string;
  if (message.attachment !== undefined) content = `\u0001${normalised(message.text)}`;
  else if (message.deleted === true) content = '\u0002';
  else if (message.kind === 'system') content = `\u0003${normalised(message.text)}`;
  else content = normalised(message.text);
  return `${minute}\u0000${sender}\u0000${content}`;
}

/** Whether export `source` holds the file `name`. */
export type HasFile = (source: number, name: string) => boolean;

function fileFound(attachment: Attachment | undefined, source: number, hasFile: HasFile): boolean {
  return attachment !== undefined && !attachment.omitted && attachment.fileName !== '' && hasFile(source, attachment.fileName);
}

export interface Joined {
  messages: HistoryMessage[];
  /** Records of the new export already in the history. */
  matched: number;
  /** Records of the new export added to it. */
  added: number;
}

/** A history record from a parsed one: its `raw` lines are left out, the export's number put in. */
export function historyRecord(message: Message, source: number): HistoryMessage {
  const { raw: _raw, ...rest } = message;
  return { ...rest, source };
}

/**
 * Joins the records of export `source` to `history`. Per key (see `matchKey`) the result holds as many
 * records as the export that has most of them: the n-th occurrence of a key in the new export is the n-th one
 * in the history. A matched record stays as the history has it, except that it takes the new export's
 * attachment when only the new export holds its file. The records left over are placed by minute, each
 * export's own order kept, a history's record before a new one of the same minute; ids are renumbered.
 */
export function joinHistories(history: readonly HistoryMessage[], incoming: readonly Message[], source: number, hasFile: HasFile): Joined {
  const byKey = new Map<string, number[]>();
  for (let i = 0; i < history.length; i++) {
    const key = matchKey(history[i]);
    const found = byKey.get(key);
    if (found === undefined) byKey.set(key, [i]);
    else found.push(i);
  }
  const taken = new Map<string, number>();
  const upgraded = new Map<number, HistoryMessage>();
  const added: HistoryMessage[] = [];
  for (const message of incoming) {
    const key = matchKey(message);
    const occurrences = byKey.get(key);
    const used = taken.get(key) ?? 0;
    if (occurrences === undefined || used >= occurrences.length) {
      added.push(historyRecord(message, source));
      continue;
    }
    taken.set(key, used + 1);
    const index = occurrences[used];
    const kept = history[index];
    if (!fileFound(kept.attachment, kept.source, hasFile) && fileFound(message.attachment, source, hasFile)) {
      upgraded.set(index, { ...kept, attachment: message.attachment, source });
    }
  }

  const messages: HistoryMessage[] = new Array(history.length + added.length);
  let h = 0;
  let a = 0;
  for (let out = 0; out < messages.length; out++) {
    const fromHistory = a >= added.length || (h < history.length && history[h].ts.slice(0, 16) <= added[a].ts.slice(0, 16));
    let next: HistoryMessage;
    if (fromHistory) {
      next = upgraded.get(h) ?? history[h];
      h++;
    } else {
      next = added[a++];
    }
    messages[out] = next.id === out ? next : { ...next, id: out };
  }
  return { messages, matched: incoming.length - added.length, added: added.length };
}

/** Whether the export shares messages with the history: at least one of its records other than notices. */
export function overlaps(history: readonly HistoryMessage[], incoming: readonly Message[]): boolean {
  const keys = new Set<string>();
  for (const message of history) if (message.kind !== 'system') keys.add(matchKey(message));
  return incoming.some((message) => message.kind !== 'system' && keys.has(matchKey(message)));
}
