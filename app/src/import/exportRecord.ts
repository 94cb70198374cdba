// Turns one assembled message of a chat export into a message record: the edited mark, the system
// notices the export attributes to a sender, the placeholders that stand for a deleted message, a call,
// a poll, a place or left-out media, and the three ways exports write an attachment. The words of every
// language come from the tables (exportMarkers.ts).
import {
  kindOfFileName, type Attachment, type AttachmentKind, type CallRecord, type Message, type MessageKind, type Poll, type SharedLocation,
} from '../records';
import {
  documentTitleOnLine,
  EDITED_MARK_FROM_OPENING,
  INLINE_OPENING,
  isOmittedMediaLine,
  placeholderOf,
  SUFFIX_MARKER,
  isSystemNotice,
} from './exportMarkers';
import { classifyText, type Special } from './exportSpecial';
import { indexOrEnd, isWhiteSpace, LINE_TERMINATOR } from './exportText';

/** Where white space that ends at `end` starts. */
function whiteSpaceStart(text: string, end: number): number {
  let start = end;
  while (start > 0 && isWhiteSpace(text.charCodeAt(start - 1))) start--;
  return start;
}

// How many "<" or "(" are stepped over from the first before the last is searched for backwards.
const OPENINGS_STEPPED = 4;

/**
 * Where the last `char` before `end` stands, given where the first stands, or -1. The engine searches
 * forwards several times quicker than backwards, and a body holds one or two "<" or "(" at most but in a
 * hostile line, so they are stepped over from the first, and only a text with many is searched backwards.
 */
function lastBefore(text: string, char: string, end: number, first: number): number {
  let at = first;
  if (at < 0 || at >= end) return -1;
  for (let step = 0; step < OPENINGS_STEPPED; step++) {
    const next = text.indexOf(char, at + 1);
    if (next < 0 || next >= end) return at;
    at = next;
  }
  return text.lastIndexOf(char, end - 1);
}

/**
 * Where the match of `\s*<\s*(?:se editó este mensaje\.?|this message was edited)\s*>\s*$` starts, or -1.
 * The mark holds exactly one "<" and runs to the end, so its "<" is the body's last one and its match
 * starts where the white space before that "<" starts; only that "<" is tried, which keeps a long run
 * of white space from being rescanned from each of its positions. A body whose last visible character
 * is not the mark's ">" is done without looking for its last "<", a search the engine makes slowly.
 * `firstOpening` is where the body's first "<" stands (-1: it has none).
 */
export function editedMarkIndex(body: string, firstOpening = body.indexOf('<')): number {
  const close = whiteSpaceStart(body, body.length) - 1;
  if (close < 0 || body.charCodeAt(close) !== 0x3e /* ">" */) return -1;
  const open = lastBefore(body, '<', close, firstOpening);
  if (open < 0) return -1;
  EDITED_MARK_FROM_OPENING.lastIndex = open;
  return EDITED_MARK_FROM_OPENING.test(body) ? whiteSpaceStart(body, open) : -1;
}

/**
 * The file name of `<\s*(?:adjunto|attached|attachment)\s*:\s*([^>]+?)\s*>` in a line, trimmed, or null.
 * From a marker's colon to the next ">" the name is everything but the white space at both ends, which is
 * the trimmed stretch; a stretch of white space alone is a one-character name that trims to "". Only an
 * empty stretch does not match, and then a later opening may.
 */
export function inlineFileName(line: string): string | null {
  INLINE_OPENING.lastIndex = 0;
  while (INLINE_OPENING.test(line)) {
    const colon = INLINE_OPENING.lastIndex;
    const close = line.indexOf('>', colon);
    if (close < 0) return null;
    if (close > colon) return line.slice(colon, close).trim();
    // An opening holds one "<", so the next one starts at the ">" or later.
    INLINE_OPENING.lastIndex = close;
  }
  return null;
}

/**
 * The file name of `^(.+?)\s*\((?:archivo adjunto|file attached)\)\s*$` in a trimmed line, trimmed, or
 * null. The marker must close the line; the lazy name then ends where the white space before the marker
 * starts (it takes at least one character), and it matches only when it holds no line terminator.
 */
export function suffixFileName(line: string): string | null {
  const close = line.length - 1;
  if (line.charCodeAt(close) !== 0x29 /* ")" */) return null;
  // The marker holds one "(" and closes the line, so it starts at the line's last "(".
  const markerStart = lastBefore(line, '(', close, line.indexOf('('));
  if (markerStart < 0) return null;
  SUFFIX_MARKER.lastIndex = markerStart;
  if (!SUFFIX_MARKER.test(line)) return null;
  const nameEnd = Math.max(1, whiteSpaceStart(line, markerStart));
  if (nameEnd > markerStart) return null;
  const name = line.slice(0, nameEnd);
  return LINE_TERMINATOR.test(name) ? null : name.trim();
}

/** An attachment of the export, made with `new` for the same reason as its record (`ExportMessage`). */
export class ExportAttachment implements Attachment {
  declare readonly fileName: string;
  declare readonly mediaKey: null;
  declare readonly kind: AttachmentKind;
  declare readonly omitted: boolean;
  declare readonly title?: string;
  declare readonly viewOnce?: boolean;

  /** `omittedKind` is the kind a left-out file's placeholder names. */
  constructor(fileName: string, omitted: boolean, omittedKind: AttachmentKind = 'unknown', title?: string, viewOnce = false) {
    this.fileName = fileName;
    this.mediaKey = null;
    this.kind = omitted ? omittedKind : kindOfFileName(fileName);
    this.omitted = omitted;
    if (title !== undefined) this.title = title;
    if (viewOnce) this.viewOnce = true;
  }
}

/** The kind that the text inside an Android `<…>` line names, when it is one of the iPhone's placeholders. */
function omittedKindOf(line: string): AttachmentKind {
  const placeholder = placeholderOf(line, 1, line.length - 1);
  return placeholder?.type === 'omitted' ? placeholder.kind : 'unknown';
}

interface FoundAttachment {
  attachment: Attachment;
  caption: string;
}

/** Where the line that starts at `start` ends: lines are walked in place instead of split into an array. */
function nextLineEnd(text: string, start: number): number {
  const end = text.indexOf('\n', start);
  return end < 0 ? text.length : end;
}

/** The other lines of the text, each trimmed, without empty ones and without the file name itself. */
function captionAround(text: string, skipStart: number, fileName: string): string {
  let caption = '';
  for (let start = 0; start <= text.length; ) {
    const end = nextLineEnd(text, start);
    if (start !== skipStart) {
      const line = text.slice(start, end).trim();
      if (line !== '' && line !== fileName) caption = caption === '' ? line : caption + '\n' + line;
    }
    start = end + 1;
  }
  return caption;
}

/** The text without the line at [start, end) and the line break that joins it to the others, trimmed. */
function withoutLine(text: string, start: number, end: number): string {
  if (end < text.length) return (text.slice(0, start) + text.slice(end + 1)).trim();
  return (start === 0 ? '' : text.slice(0, start - 1)).trim();
}

/**
 * The attachment of a text whose first "<" and "(" stand at `firstOpening` and `firstParen` (-1: none).
 * Every form needs one of them on its line, so only such lines are looked at.
 */
function findAttachment(text: string, firstOpening: number, firstParen: number): FoundAttachment | null {
  const length = text.length;
  let opening = firstOpening < 0 ? length : firstOpening;
  let paren = firstParen < 0 ? length : firstParen;
  for (let start = 0; opening < length || paren < length; ) {
    const end = nextLineEnd(text, start);
    if (opening < end || paren < end) {
      const line = text.slice(start, end).trim();
      if (opening < end && line.startsWith('<') && line.endsWith('>') && isOmittedMediaLine(line)) {
        return {
          attachment: new ExportAttachment('', true, omittedKindOf(line)),
          caption: withoutLine(text, start, end),
        };
      }
      const inline = opening < end ? inlineFileName(line) : null;
      const fileName = inline ?? (paren < end ? suffixFileName(line) : null);
      if (fileName !== null) {
        return {
          attachment: new ExportAttachment(fileName, false, 'unknown', inline === null ? undefined : documentTitleOnLine(line)),
          caption: captionAround(text, start, fileName),
        };
      }
    }
    start = end + 1;
    if (opening < start) opening = indexOrEnd(text, '<', start);
    if (paren < start) paren = indexOrEnd(text, '(', start);
  }
  return null;
}

/** Where records find their raw lines when asked for them: the parser's text, by offsets or by line numbers. */
export interface RawLines {
  slice(from: number, to: number): string;
}

/**
 * A record of the export. Records are made with `new` rather than as object literals: V8 soon allocates
 * the objects of a literal that keeps surviving straight in the old generation, and then storing each
 * young text into one takes the write barrier's slow path, which cost a quarter of a long export's
 * parse. Constructed objects start young, beside their texts. The fields are set in the order of the
 * record's definition, and an optional one only when present, so records keep the shape of literals.
 */
export class ExportMessage implements Message {
  // Declared only: the constructor sets each one, in order, with no field defined ahead of it.
  declare readonly id: number;
  declare readonly ts: string;
  declare readonly sender: string | null;
  declare readonly kind: MessageKind;
  declare readonly text?: string;
  declare readonly attachment?: Attachment;
  declare readonly edited?: boolean;
  // The raw lines are kept for reference and read by nothing while a chat is shown: they are cut out of
  // the parser's text when asked for, not made for each message as it is read, which was a sixth of the
  // objects a long export's parse left for the collector to copy. Private, so that copies of a record
  // (spread, JSON, structured clone) carry its data and not the parser's text.
  #lines: RawLines | null = null;
  #from = 0;
  #to = 0;

  constructor(
    id: number, ts: string, sender: string | null, kind: MessageKind, text: string | undefined, attachment: Attachment | null,
    edited: boolean,
  ) {
    this.id = id;
    this.ts = ts;
    this.sender = sender;
    this.kind = kind;
    if (text !== undefined) this.text = text;
    if (attachment !== null) this.attachment = attachment;
    if (edited) this.edited = true;
  }

  get raw(): string {
    return this.#lines === null ? '' : this.#lines.slice(this.#from, this.#to);
  }

  /** Where the record's raw lines stand in `lines`. */
  keepRaw(lines: RawLines, from: number, to: number): void {
    this.#lines = lines;
    this.#from = from;
    this.#to = to;
  }
}

type SpecialText = Exclude<Special, { type: 'notice' | 'omitted' }>;

/**
 * A deleted or still awaited message, a call, a poll or a shared place: a class of its own, so that the
 * fields only these hold do not make every other record larger.
 */
class SpecialExportMessage extends ExportMessage {
  declare readonly deleted?: boolean;
  declare readonly location?: SharedLocation;
  declare readonly poll?: Poll;
  declare readonly call?: CallRecord;
  declare readonly waiting?: boolean;

  constructor(id: number, ts: string, sender: string, edited: boolean, special: SpecialText) {
    super(id, ts, sender, 'text', undefined, null, edited);
    if (special.type === 'deleted') this.deleted = true;
    else if (special.type === 'location') this.location = special.location;
    else if (special.type === 'poll') this.poll = special.poll;
    else if (special.type === 'call') this.call = special.call;
    else this.waiting = true;
  }
}

function systemNotice(id: number, ts: string, text: string): ExportMessage {
  const trimmed = text.trim();
  return new ExportMessage(id, ts, null, 'system', trimmed === '' ? undefined : trimmed, null, false);
}

function textMessage(id: number, ts: string, sender: string, text: string, edited: boolean): ExportMessage {
  return new ExportMessage(id, ts, sender, 'text', text, null, edited);
}

function mediaMessage(id: number, ts: string, sender: string, found: FoundAttachment, edited: boolean): ExportMessage {
  const { attachment, caption } = found;
  return new ExportMessage(id, ts, sender, 'media', caption === '' ? undefined : caption, attachment, edited);
}

/** The record of a text that stands for something else (`classifyText`), or null. */
function specialRecord(id: number, ts: string, sender: string, text: string, edited: boolean): ExportMessage | null {
  const special = classifyText(sender, text);
  if (special === null) return null;
  switch (special.type) {
    case 'notice':
      return systemNotice(id, ts, text);
    case 'omitted':
      return new ExportMessage(id, ts, sender, 'media', undefined, special.attachment, edited);
    case 'poll':
      return new SpecialExportMessage(id, ts, sender, edited, special);
    default:
      return new SpecialExportMessage(id, ts, sender, false, special);
  }
}

/**
 * The record of one message: its number, timestamp, sender (null: none fitted) and body; the caller says
 * where its raw lines are (`keepRaw`).
 * `firstOpening` and `firstParen` are where the body's first "<" and "(" stand, -1 when it has none:
 * without either it has no edited mark and no attachment, and the caller, which walks the whole text,
 * finds them more cheaply than each body could.
 */
export function buildRecord(
  id: number, ts: string, sender: string | null, body: string, firstOpening: number, firstParen: number,
): ExportMessage {
  if (sender === null) return systemNotice(id, ts, body);
  if (firstOpening < 0 && firstParen < 0) {
    if (isSystemNotice(body)) return systemNotice(id, ts, body);
    return specialRecord(id, ts, sender, body, false) ?? textMessage(id, ts, sender, body, false);
  }

  const mark = firstOpening < 0 ? -1 : editedMarkIndex(body, firstOpening);
  const text = mark >= 0 ? body.slice(0, mark).trimEnd() : body;

  if (isSystemNotice(text)) return systemNotice(id, ts, text);
  const special = specialRecord(id, ts, sender, text, mark >= 0);
  if (special !== null) return special;

  // What the edited mark took away holds no "<" or "(" of the text's own.
  const found = findAttachment(text, firstOpening < text.length ? firstOpening : -1, firstParen < text.length ? firstParen : -1);
  return found === null ? textMessage(id, ts, sender, text, mark >= 0) : mediaMessage(id, ts, sender, found, mark >= 0);
}
