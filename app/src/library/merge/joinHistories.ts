// One history from several exports of a chat. Two exports overlap where one phone exported after the other, or
// where two phones exported the same chat; the overlap must show once, while messages that really repeat stay.
import type { Attachment, Message } from '../../records';

/** A message of a kept history, with the number of the export it came from. */
export type HistoryMessage = Omit<Message, 'raw'> & { source: number };

const MARKS = /[\u200e\u200f\u202a-\u202e\ufeff]/g;
const HAS_MARK = /[\u200e\u200f\u202a-\u202e\ufeff]/;
const SPACE = /[\s\u00a0\u202f]+/g;
const ODD_SPACE = /[^\S ]|  /;

/** The text as compared: direction marks dropped, white space runs as one space, trimmed. */
function normalised(text: string | undefined): string {
  if (text === undefined) return '';
  let out = HAS_MARK.test(text) ? text.replace(MARKS, '') : text;
  if (ODD_SPACE.test(out)) out = out.replace(SPACE, ' ');
  return out.trim();
}

// What a record holds, as compared.
const TEXT = 0;
const MEDIA = 1;
const DELETED = 2;
const NOTICE = 3;

function contentOf(message: Omit<Message, 'raw'>): number {
  if (message.attachment !== undefined) return MEDIA;
  if (message.deleted === true) return DELETED;
  return message.kind === 'system' ? NOTICE : TEXT;
}

/** A poll, a shared place or a call must be the same one too: their records may carry no text to compare. */
function sameExtras(a: Omit<Message, 'raw'>, b: Omit<Message, 'raw'>): boolean {
  if (a.poll !== undefined || b.poll !== undefined) {
    if (normalised(a.poll?.question) !== normalised(b.poll?.question)) return false;
  }
  if (a.location !== undefined || b.location !== undefined) {
    if (a.location?.lat !== b.location?.lat || a.location?.lng !== b.location?.lng) return false;
  }
  if (a.call !== undefined || b.call !== undefined) {
    if (a.call?.media !== b.call?.media || a.call?.missed !== b.call?.missed) return false;
  }
  return (a.waiting === true) === (b.waiting === true);
}

/**
 * Whether two records are the same message: the same minute (Android exports have no seconds; the caller
 * compares minutes), sender and content. For media only "a file, with this caption" counts: each phone names
 * the same photo differently ("IMG-….jpg (file attached)", "<attached: 00000450-PHOTO-….jpg>") or leaves it
 * out ("<Media omitted>").
 */
export function sameMessage(a: Omit<Message, 'raw'>, b: Omit<Message, 'raw'>): boolean {
  if (a.sender !== b.sender) return false;
  const content = contentOf(a);
  if (content !== contentOf(b) || !sameExtras(a, b)) return false;
  if (content === DELETED || a.text === b.text) return true;
  return normalised(a.text) === normalised(b.text);
}

/** "YYYY-MM-DDTHH:MM" as one number: equal minutes give equal numbers, later minutes larger ones. */
export function minuteOf(ts: string): number {
  let n = 0;
  const end = Math.min(16, ts.length);
  for (let i = 0; i < end; i++) {
    const digit = ts.charCodeAt(i) - 48;
    if (digit >= 0 && digit <= 9) n = n * 10 + digit;
  }
  return n;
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
  /** Matched records other than notices: the export continues this chat when there are any. */
  shared: number;
}

/** A history record from a parsed one, numbered `id`: its `raw` lines left out, the export's number put in. */
export function historyRecord(message: Omit<Message, 'raw'>, source: number, id: number | string = message.id): HistoryMessage {
  const record = { id, ts: message.ts, sender: message.sender, kind: message.kind } as HistoryMessage;
  if (message.text !== undefined) record.text = message.text;
  if (message.attachment !== undefined) record.attachment = message.attachment;
  if (message.edited !== undefined) record.edited = message.edited;
  if (message.deleted !== undefined) record.deleted = message.deleted;
  if (message.location !== undefined) record.location = message.location;
  if (message.poll !== undefined) record.poll = message.poll;
  if (message.call !== undefined) record.call = message.call;
  if (message.waiting !== undefined) record.waiting = message.waiting;
  record.source = source;
  return record;
}

/**
 * The history's records by minute without an array per minute: `first` gives a minute's first record, `next`
 * each record's next one of the same minute (-1 after the last), in history order.
 */
function byMinute(history: readonly HistoryMessage[], minutes: Float64Array): { first: Map<number, number>; next: Int32Array } {
  const first = new Map<number, number>();
  const next = new Int32Array(history.length);
  for (let i = 0; i < history.length; i++) minutes[i] = minuteOf(history[i].ts);
  for (let i = history.length - 1; i >= 0; i--) {
    next[i] = first.get(minutes[i]) ?? -1;
    first.set(minutes[i], i);
  }
  return { first, next };
}

/**
 * Joins the records of export `source` to `history`. A record of the new export is already in the history
 * when a history record of the same minute is the same message (`sameMessage`) and has not been matched yet,
 * the earliest such one; so where a message repeats, the result holds as many copies as the export with most
 * of them. A matched record stays as the history has it, except that it takes the new export's attachment
 * when only the new export holds its file. The records left over are placed by minute, each export's own
 * order kept, a history's record before a new one of the same minute.
 */
export function joinHistories(history: readonly HistoryMessage[], incoming: readonly Message[], source: number, hasFile: HasFile): Joined {
  const historyMinutes = new Float64Array(history.length);
  const { first, next } = byMinute(history, historyMinutes);
  const upgraded = new Map<number, Attachment>();
  const added: Message[] = [];
  const addedMinutes: number[] = [];
  let shared = 0;
  for (const message of incoming) {
    const minute = minuteOf(message.ts);
    // A matched record leaves its minute's chain, so a burst of one minute in the same order in both exports
    // matches each record at the chain's head.
    let before = -1;
    let match = first.get(minute) ?? -1;
    while (match >= 0 && !sameMessage(history[match], message)) {
      before = match;
      match = next[match];
    }
    if (match >= 0) {
      if (before < 0) first.set(minute, next[match]);
      else next[before] = next[match];
    }
    if (match < 0) {
      added.push(message);
      addedMinutes.push(minute);
      continue;
    }
    const kept = history[match];
    if (kept.kind !== 'system') shared++;
    if (!fileFound(kept.attachment, kept.source, hasFile) && fileFound(message.attachment, source, hasFile)) {
      upgraded.set(match, message.attachment as Attachment);
    }
  }

  // The history's records keep their ids; the new ones are numbered after the largest.
  let nextId = 0;
  for (const { id } of history) if (typeof id === 'number' && id >= nextId) nextId = id + 1;
  const messages: HistoryMessage[] = new Array(history.length + added.length);
  let h = 0;
  let a = 0;
  for (let out = 0; out < messages.length; out++) {
    if (a >= added.length || (h < history.length && historyMinutes[h] <= addedMinutes[a])) {
      const attachment = upgraded.get(h);
      if (attachment === undefined) {
        messages[out] = history[h];
      } else {
        const record = historyRecord(history[h], source);
        record.attachment = attachment;
        messages[out] = record;
      }
      h++;
    } else {
      messages[out] = historyRecord(added[a++], source, nextId++);
    }
  }
  return { messages, matched: incoming.length - added.length, added: added.length, shared };
}
