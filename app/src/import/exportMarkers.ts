// The language tables made into what the parser tests a message's text against. Everything is built
// once, when the module loads. Most texts fail a check of their length or first character and are
// never lower-cased or matched.
import type { AttachmentKind, CallRecord } from '../records';
import { EXPORT_LANGUAGES, type ExportLanguage } from './exportLanguages';
import { isWhiteSpace } from './exportText';

/** A set of UTF-16 code units as a table, quicker to ask than a Set on every message. */
function codeSet(codes: Iterable<number>): Uint8Array {
  const table = new Uint8Array(0x10000);
  for (const code of codes) table[code] = 1;
  return table;
}
/** A word's first or last character in both cases. */
const bothCases = (char: string) => [char.charCodeAt(0), char.toUpperCase().charCodeAt(0), char.toLowerCase().charCodeAt(0)];

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\/-]/g, '\\$&');
const all = (pick: (l: ExportLanguage) => readonly string[] | undefined) => [
  ...new Set(EXPORT_LANGUAGES.flatMap((l) => pick(l) ?? [])),
].sort((x, y) => y.length - x.length);
const alternatives = (words: readonly string[]) => words.map(escape).join('|');

/** The edited mark from its "<" on. */
export const EDITED_MARK_FROM_OPENING = new RegExp(
  String.raw`<\s*(?:${alternatives(all((l) => l.edited))})\.?\s*>\s*$`,
  'iy',
);

// The Spanish and English end-to-end and security-code notices, anywhere in a text.
const PLAIN_NOTICE =
  /cifrad[oa]s de extremo a extremo|end-to-end encrypted|cambió tu código de seguridad|your security code (?:with|changed)/i;
const ANY_NOTICE = new RegExp(alternatives(all((l) => l.notices)), 'i');

/** Where a notice of any language ends: a sentence's end, or Thai, which writes none. */
function mayEndNotice(text: string): boolean {
  let end = text.length - 1;
  while (end > 0 && text.charCodeAt(end) <= 0x20) end--;
  const code = text.charCodeAt(end);
  return code === 0x2e || code === 0x3002 || code === 0x964 || (code >= 0x0e00 && code <= 0x0e7f);
}

/**
 * Whether a text holds the end-to-end, security-code or business notice. Those of other languages are
 * looked for only in texts that end as a notice does, which most messages do not.
 */
export function isSystemNotice(text: string): boolean {
  return PLAIN_NOTICE.test(text) || (mayEndNotice(text) && ANY_NOTICE.test(text));
}

const OMITTED_MEDIA_WORDS = new Set(all((l) => l.mediaOmitted).map((w) => w.toLowerCase()));
const LONGEST_OMITTED_LINE = Math.max(...[...OMITTED_MEDIA_WORDS].map((w) => w.length)) + 8;

/** Whether the text at `at` is `word` (lower-case ASCII letters) in any case, as the `i` flag compares. */
function isAsciiWordAt(text: string, at: number, word: string): boolean {
  for (let i = 0; i < word.length; i++) {
    const code = text.charCodeAt(at + i);
    const lower = word.charCodeAt(i);
    if (code !== lower && code !== lower - 0x20) return false;
  }
  return true;
}

/**
 * Whether a line matches `^<\s*(?:multimedia omitid[oa]|media omitted|[^>]*omitid[oa]|[^>]*omitted)\s*>$`
 * (case aside): "<", no other ">" up to the last character, which is ">", and "omitido", "omitida" or
 * "omitted" before the white space that ends the inside. The first two forms are cases of the others.
 */
function isPlainOmittedMediaLine(line: string): boolean {
  const close = line.length - 1;
  if (close < 1 || line.charCodeAt(0) !== 0x3c /* "<" */ || line.charCodeAt(close) !== 0x3e /* ">" */) return false;
  if (line.indexOf('>', 1) !== close) return false;
  let end = close;
  while (end > 1 && isWhiteSpace(line.charCodeAt(end - 1))) end--;
  const word = end - 7;
  if (word < 1) return false;
  if (isAsciiWordAt(line, word, 'omitted')) return true;
  if (!isAsciiWordAt(line, word, 'omitid')) return false;
  const last = line.charCodeAt(end - 1) | 0x20;
  return last === 0x6f /* "o" */ || last === 0x61; /* "a" */
}

/** Whether a trimmed line is the Android whole line `<…>` for left-out media. */
export function isOmittedMediaLine(line: string): boolean {
  if (isPlainOmittedMediaLine(line)) return true;
  return line.length <= LONGEST_OMITTED_LINE && OMITTED_MEDIA_WORDS.has(line.slice(1, -1).trim().toLowerCase());
}

/** `<word:` of an inline attachment; CJK exports write a full-width colon. */
export const INLINE_OPENING = new RegExp(String.raw`<\s*(?:${alternatives(all((l) => l.attached))})\s*[:：]`, 'gi');

/** `(file attached)` closing a line, from its "("; its words hold no "(". */
export const SUFFIX_MARKER = new RegExp(String.raw`\((?:${alternatives(all((l) => l.fileAttached))})\)$`, 'iy');

/** What a whole short text stands for. */
export type Placeholder =
  | { type: 'deleted' }
  | { type: 'waiting' }
  | { type: 'omitted'; kind: AttachmentKind; viewOnce?: boolean }
  | { type: 'call'; call: CallRecord };

/** A text as the phrases are keyed: lower case, without white space at either end or a final period. */
export function phraseKey(text: string): string {
  let key = text.trim();
  while (key.endsWith('.')) key = key.slice(0, -1).trimEnd();
  return key.toLowerCase();
}

const PHRASES = new Map<string, Placeholder>();
const CALL_KINDS: [keyof NonNullable<ExportLanguage['calls']>, CallRecord][] = [
  ['missedVoice', { media: 'voice', missed: true, group: false }],
  ['missedVideo', { media: 'video', missed: true, group: false }],
  ['missedGroupVoice', { media: 'voice', missed: true, group: true }],
  ['missedGroupVideo', { media: 'video', missed: true, group: true }],
  ['voice', { media: 'voice', missed: false, group: false }],
  ['video', { media: 'video', missed: false, group: false }],
];
const DOCUMENT_OMITTED: string[] = [];
for (const language of EXPORT_LANGUAGES) {
  for (const phrase of language.deleted ?? []) PHRASES.set(phraseKey(phrase), { type: 'deleted' });
  for (const phrase of language.waiting ?? []) PHRASES.set(phraseKey(phrase), { type: 'waiting' });
  for (const [kind, phrases] of Object.entries(language.omitted ?? {}) as [AttachmentKind, string[]][]) {
    for (const phrase of phrases) PHRASES.set(phraseKey(phrase), { type: 'omitted', kind });
    if (kind === 'document') DOCUMENT_OMITTED.push(...phrases.map(phraseKey));
  }
  for (const [name, call] of CALL_KINDS) {
    for (const phrase of language.calls?.[name] ?? []) PHRASES.set(phraseKey(phrase), { type: 'call', call });
  }
}
// The Android export writes view-once media as the bare word.
PHRASES.set('null', { type: 'omitted', kind: 'unknown', viewOnce: true });

// The quick check: a text can only be a phrase when its length, first and last character fit one.
// Each phrase is entered with every case of those two characters; a final period is skipped before.
const SIGNATURE_BITS = 20;
const signature = (length: number, first: number, last: number) =>
  Math.imul(Math.imul(Math.imul(length, 0x9e3779b1) ^ first, 0x85ebca6b) ^ last, 0xc2b2ae35) >>> (32 - SIGNATURE_BITS);
const SIGNATURES = new Uint8Array(1 << SIGNATURE_BITS);
for (const key of PHRASES.keys()) {
  for (const first of bothCases(key[0])) {
    for (const last of bothCases(key[key.length - 1])) SIGNATURES[signature(key.length, first, last)] = 1;
  }
}

const isSpaceOrPeriod = (code: number) => code === 0x2e || isWhiteSpace(code);

/**
 * What a whole text, or its stretch [from, to), stands for when it is one of the exports' placeholders,
 * else null. Nothing is cut out of the text unless its length and its two ends fit a phrase.
 */
export function placeholderOf(text: string, from = 0, to = text.length): Placeholder | null {
  let start = from;
  let end = to;
  while (start < end && isWhiteSpace(text.charCodeAt(start))) start++;
  while (end > start && isSpaceOrPeriod(text.charCodeAt(end - 1))) end--;
  if (end === start || SIGNATURES[signature(end - start, text.charCodeAt(start), text.charCodeAt(end - 1))] === 0) return null;
  return PHRASES.get(phraseKey(text.slice(start, end))) ?? null;
}

// The iPhone follows a call's words with how it went: "Voice call. 3 min", "Video call. 14 s", "Missed
// voice call. Tap to call back", "Video call. No answer". An answered call's tail is its length, one to
// three numbers each with a short unit, or a clock-like "1:02:03"; an unanswered one's is the phone's
// words for it; a missed call's is a short line of the phone's words.
const CALL_FIRST_CHARACTERS = codeSet(
  [...PHRASES].flatMap(([key, placeholder]) => (placeholder.type === 'call' ? bothCases(key[0]) : [])),
);
const CALL_LENGTH = /^(?:\d+(?:[:.]\d+)*(?:\s*\p{L}{1,5}\.?)?)(?:\s+\d+(?:\s*\p{L}{1,5}\.?)?){0,2}$/u;
const LONGEST_CALL_LINE = 120;
const NO_ANSWER = new Set(all((l) => l.calls?.noAnswer).map(phraseKey));

/** A call followed by how it went ("Video call. 3 min"), or null. */
export function callWithTail(text: string): CallRecord | null {
  if (text.length > LONGEST_CALL_LINE || CALL_FIRST_CHARACTERS[text.charCodeAt(0)] !== 1) return null;
  const stop = text.indexOf('. ');
  if (stop < 0) return null;
  const placeholder = placeholderOf(text, 0, stop);
  if (placeholder?.type !== 'call') return null;
  const tail = text.slice(stop + 2).trim();
  if (tail === '' || tail.includes('\n')) return null;
  return placeholder.call.missed || CALL_LENGTH.test(tail) || NO_ANSWER.has(phraseKey(tail)) ? placeholder.call : null;
}

/**
 * Where the text's first " \u2022 " starts, or -1. The bullet alone is looked for: the engine finds one
 * character several times quicker than a three-character text, and most texts hold no bullet at all.
 */
function bulletIndex(text: string): number {
  for (let at = text.indexOf('\u2022', 1); at >= 0; at = text.indexOf('\u2022', at + 1)) {
    if (text.charCodeAt(at - 1) === 0x20 && text.charCodeAt(at + 1) === 0x20) return at - 1;
  }
  return -1;
}

/**
 * A document left out of an iPhone export, written after its title ("Report.pdf • 2 pages document
 * omitted"): the title, or null.
 */
export function omittedDocumentTitle(text: string): string | null {
  if (DOCUMENT_ENDINGS[text.charCodeAt(text.length - 1)] !== 1) return null;
  if (DOCUMENT_NEXT_TO_LAST[text.charCodeAt(text.length - 2)] !== 1) return null;
  const bullet = bulletIndex(text);
  if (bullet > 0) {
    if (text.includes('\n')) return null;
    const key = phraseKey(text.slice(bullet + 3));
    for (const phrase of DOCUMENT_OMITTED) if (key.endsWith(phrase)) return text.slice(0, bullet).trim();
    return null;
  }
  // Without a page count the placeholder follows the file's name ("Plan.docx document omitted"): the
  // last "." near the end starts the name's extension, and the placeholder is all that follows it.
  let dot = text.indexOf('.', Math.max(0, text.length - DOCUMENT_TAIL));
  if (dot < 0) return null;
  for (let next = text.indexOf('.', dot + 1); next >= 0; next = text.indexOf('.', next + 1)) dot = next;
  const space = text.indexOf(' ', dot);
  if (space < 0 || !EXTENSION.test(text.slice(dot, space))) return null;
  if (!DOCUMENT_OMITTED_KEYS.has(phraseKey(text.slice(space + 1)))) return null;
  const title = text.slice(0, space).trim();
  return title.length > space - dot && !title.includes('\n') ? title : null;
}

const DOCUMENT_OMITTED_KEYS = new Set(DOCUMENT_OMITTED);
// A file name's extension, and how far from the end of a text its "." can stand.
const EXTENSION = /^\.[\p{L}\p{N}]{1,5}$/u;
const DOCUMENT_TAIL = Math.max(...DOCUMENT_OMITTED.map((p) => p.length)) + 8;

// The last characters of the document placeholders, in either case, and the characters that may stand
// before the last one: an ASCII character when it lower-cases to a placeholder's next-to-last one, and
// any other, whose lower case is not worked out here. The last character is one of the first table's,
// none of which lower-cases to more than one, so the key's next-to-last character comes from the text's
// own (a one-character placeholder would need no such character: then every one may stand there).
const DOCUMENT_ENDINGS = codeSet(DOCUMENT_OMITTED.flatMap((p) => bothCases(p[p.length - 1])));
const DOCUMENT_NEXT_TO_LAST = DOCUMENT_OMITTED.some((p) => p.length < 2)
  ? new Uint8Array(0x10000).fill(1)
  : codeSet(
      Array.from({ length: 0x80 }, (_, code) => code).filter((code) =>
        DOCUMENT_OMITTED.some((p) => p.charCodeAt(p.length - 2) === String.fromCharCode(code).toLowerCase().charCodeAt(0)),
      ),
    ).fill(1, 0x80);

/** The title before " • " on the line of an inline attachment, when the line has one. */
export function documentTitleOnLine(line: string): string | undefined {
  // Most markers stand alone on their line.
  if (line.charCodeAt(0) === 0x3c /* "<" */) return undefined;
  const bullet = line.indexOf(' \u2022 ');
  const opening = line.indexOf('<');
  if (bullet <= 0 || (opening >= 0 && opening < bullet)) return undefined;
  const title = line.slice(0, bullet).trim();
  return title === '' ? undefined : title;
}

// Group events: templates whose "{}" stands for names or a subject.
const templatePattern = (template: string) =>
  template.split('{}').map((piece) => escape(piece)).join('.+?');
const TEMPLATES = all((l) => l.groupEvents);

// Templates that end with fixed words ("{} left", "{} bu grubun simgesini değiştirdi") are asked only of
// texts that end with those words, whoever the export says sent them: the iPhone attributes such events
// to the group's name as readily as to the person who caused them.
interface TailEvent {
  tail: string;
  pattern: RegExp;
}
// Keyed by the last two characters as the phone writes them.
const lastTwo = (text: string) => ((text.charCodeAt(text.length - 2) * 31) ^ text.charCodeAt(text.length - 1)) & 0xffff;
const TAIL_EVENTS = new Map<number, TailEvent[]>();
for (const template of TEMPLATES) {
  if (template.endsWith('{}')) continue;
  const tail = template.slice(template.lastIndexOf('{}') + 2);
  const key = lastTwo(tail);
  const list = TAIL_EVENTS.get(key) ?? [];
  list.push({ tail, pattern: new RegExp('^' + templatePattern(template) + '$', 'i') });
  TAIL_EVENTS.set(key, list);
}
const TAIL_ENDINGS = codeSet(TAIL_EVENTS.keys());

// Templates that end with a name or a subject ("{} added {}") only for texts that start with the
// sender's own name or with the exporter's own word ("You created group …").
const OPEN_EVENT = new RegExp(
  '^(?:' + TEMPLATES.filter((t) => t.endsWith('{}')).map(templatePattern).join('|') + ')$',
  'i',
);
const EVENT_OPENINGS = new Map<number, string[]>();
for (const template of TEMPLATES) {
  if (template.startsWith('{}')) continue;
  const space = template.indexOf(' ');
  const opening = (space > 0 ? template.slice(0, space) : template).replace('{}', '');
  if (opening === '') continue;
  const code = opening.charCodeAt(0);
  const list = EVENT_OPENINGS.get(code) ?? [];
  if (!list.includes(opening)) list.push(opening);
  EVENT_OPENINGS.set(code, list);
}
const EVENT_FIRST_CHARACTERS = codeSet(EVENT_OPENINGS.keys());
const LONGEST_EVENT = 300;

function endsAsEvent(text: string): boolean {
  for (const { tail, pattern } of TAIL_EVENTS.get(lastTwo(text))!) {
    if (text.length > tail.length && text.endsWith(tail) && pattern.test(text)) return true;
  }
  return false;
}

function opensAsEvent(sender: string, text: string, first: number): boolean {
  if (first === sender.charCodeAt(0) && text.startsWith(sender)) return true;
  if (EVENT_FIRST_CHARACTERS[first] !== 1) return false;
  // The opening's last character is compared first: the whole comparison is a slow call on a part of
  // a longer text, and most texts that share an opening's first character differ from it by then.
  for (const opening of EVENT_OPENINGS.get(first)!) {
    const last = opening.length - 1;
    if (text.charCodeAt(last) === opening.charCodeAt(last) && text.startsWith(opening)) return true;
  }
  return false;
}

/** Whether a text by `sender` is a group event that the iPhone's export attributes to someone. */
export function isGroupEvent(sender: string, text: string): boolean {
  const length = text.length;
  if (length < 2 || length > LONGEST_EVENT) return false;
  const tail = TAIL_ENDINGS[lastTwo(text)] === 1;
  const first = text.charCodeAt(0);
  const opens = opensAsEvent(sender, text, first);
  if (!tail && !opens) return false;
  if (text.includes('\n')) return false;
  return (tail && endsAsEvent(text)) || (opens && OPEN_EVENT.test(text));
}

const POLL_WORDS = new Set(EXPORT_LANGUAGES.flatMap((l) => (l.poll ? [l.poll.poll.toLowerCase()] : [])));
const POLL_OPENINGS = codeSet([...POLL_WORDS].flatMap((w) => bothCases(w[0])));
const OPTION_WORDS = alternatives([...new Set(EXPORT_LANGUAGES.flatMap((l) => (l.poll ? [l.poll.option] : [])))]);
const OPTION_OPENING = new RegExp(String.raw`^(?:${OPTION_WORDS})\s*[:：]`, 'i');
// The votes close the line, so they stand at its last "(".
const VOTES_AT = /\((\d+)[^()]*\)$/y;

/** An option line's text and votes ("OPTION: Pizza (2 votes)"), or null. */
function optionOf(line: string): { text: string; votes: number } | null {
  const opening = OPTION_OPENING.exec(line);
  if (opening === null) return null;
  const paren = line.lastIndexOf('(');
  if (paren < opening[0].length) return null;
  VOTES_AT.lastIndex = paren;
  const votes = VOTES_AT.exec(line);
  if (votes === null) return null;
  return { text: line.slice(opening[0].length, paren).trim(), votes: Number(votes[1]) };
}

export interface ParsedPoll {
  question: string;
  options: { text: string; votes: number }[];
}

/** A poll ("POLL:", its question, then "OPTION: … (n votes)" lines), or null. */
export function pollOf(text: string): ParsedPoll | null {
  if (POLL_OPENINGS[text.charCodeAt(0)] !== 1) return null;
  const firstEnd = text.indexOf('\n');
  if (firstEnd < 2) return null;
  const head = text.slice(0, firstEnd).trim();
  if (!(head.endsWith(':') || head.endsWith('：'))) return null;
  if (!POLL_WORDS.has(head.slice(0, -1).trim().toLowerCase())) return null;
  const lines = text.slice(firstEnd + 1).split('\n').map((line) => line.trim()).filter((line) => line !== '');
  const questionLines: string[] = [];
  const options: ParsedPoll['options'] = [];
  for (const line of lines) {
    const option = optionOf(line);
    if (option !== null) options.push(option);
    else if (options.length === 0) questionLines.push(line);
    else return null;
  }
  if (questionLines.length === 0 || options.length === 0) return null;
  return { question: questionLines.join('\n'), options };
}

const LOCATION_WORDS = alternatives(all((l) => l.location));
const MAP_LINK = String.raw`https?://(?:maps\.google\.[a-z.]+|(?:www\.)?google\.[a-z.]+/maps|maps\.app\.goo\.gl|goo\.gl/maps)\S*`;
const LOCATION_LINE = new RegExp(String.raw`^(?:${LOCATION_WORDS})\s*[:：]\s*(${MAP_LINK})$`, 'i');
const NAMED_PLACE_LINE = new RegExp(String.raw`^(.+?)\s*(?:\((.*)\))?\s*:\s*(${MAP_LINK})$`, 'i');
// A place's name and address before its link; longer lines are not looked at, which keeps the lazy
// name from being tried against every "(" of a long line.
const LONGEST_NAMED_PLACE = 600;
const COORDINATES = /[?&](?:q|ll|query)=(-?\d{1,3}(?:\.\d+)?),\s*(-?\d{1,3}(?:\.\d+)?)/;

export interface ParsedLocation {
  lat: number;
  lng: number;
  name?: string;
  url: string;
}

function located(url: string, name: string | undefined): ParsedLocation | null {
  const at = COORDINATES.exec(url);
  if (at === null) return null;
  const lat = Number(at[1]);
  const lng = Number(at[2]);
  if (Math.abs(lat) > 90 || Math.abs(lng) > 180) return null;
  return name === undefined || name === '' ? { lat, lng, url } : { lat, lng, name, url };
}

/**
 * A shared place: "location: <map link>" as the last line, the lines before it naming the place, or the
 * iPhone's "Name (address): <map link>"; else null.
 */
export function locationOf(text: string): ParsedLocation | null {
  // Every form ends with the link's coordinates.
  const lastCode = text.charCodeAt(text.length - 1);
  if (!(lastCode >= 0x30 && lastCode <= 0x39)) return null;
  const lastStart = text.lastIndexOf('\n') + 1;
  const last = text.slice(lastStart).trim();
  const pin = LOCATION_LINE.exec(last);
  if (pin !== null) {
    const names = text.slice(0, lastStart).split('\n').map((line) => line.trim()).filter((line) => line !== '');
    const unique = [...new Set(names)];
    return located(pin[1], unique.length === 0 ? undefined : unique.join(', '));
  }
  if (lastStart !== 0 || last.length > LONGEST_NAMED_PLACE) return null;
  const named = NAMED_PLACE_LINE.exec(last);
  if (named === null) return null;
  const name = named[1].trim();
  const address = named[2]?.trim();
  return located(named[3], address && address !== name ? `${name}, ${address}` : name);
}

/** The export's own file names, with the chat's name as the capture. */
export const EXPORT_FILE_TITLES: readonly RegExp[] = all((l) => l.titles).map(
  (t) => new RegExp('^' + t.split('{}').map((piece) => escape(piece).replaceAll(' ', String.raw`\s*`)).join('(.+?)') + '$', 'i'),
);
