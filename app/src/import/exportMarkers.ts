// The language tables made into what the parser tests a message's text against. Everything is built
// once, when the module loads. Most texts fail a check of their length or first character and are
// never lower-cased or matched.
import type { AttachmentKind, CallRecord } from '../records';
import { EXPORT_LANGUAGES, type ExportLanguage } from './exportLanguages';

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

/** The end-to-end, security-code and business notices, anywhere in a text. */
export const SYSTEM_NOTICE = new RegExp(
  String.raw`cifrad[oa]s de extremo a extremo|end-to-end encrypted|cambió tu código de seguridad|your security code (?:with|changed)|` +
    alternatives(all((l) => l.notices)),
  'i',
);

const OMITTED_INSIDE = alternatives(all((l) => l.mediaOmitted));
/** The Android whole line for left-out media. */
export const OMITTED_MEDIA = new RegExp(
  String.raw`^<\s*(?:multimedia omitid[oa]|media omitted|[^>]*omitid[oa]|[^>]*omitted|${OMITTED_INSIDE})\s*>$`,
  'i',
);

/** `<word:` of an inline attachment; CJK exports write a full-width colon. */
export const INLINE_OPENING = new RegExp(String.raw`<\s*(?:${alternatives(all((l) => l.attached))})\s*[:：]`, 'gi');

/** `(file attached)` closing a line, tried only where its "(" stands. */
export const SUFFIX_MARKER_AT = new RegExp(String.raw`\((?:${alternatives(all((l) => l.fileAttached))})\)$`, 'iy');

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
const CALL_PHRASES = new Map<string, CallRecord>();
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
    for (const phrase of language.calls?.[name] ?? []) {
      PHRASES.set(phraseKey(phrase), { type: 'call', call });
      CALL_PHRASES.set(phraseKey(phrase), call);
    }
  }
}
// The Android export writes view-once media as the bare word.
PHRASES.set('null', { type: 'omitted', kind: 'unknown', viewOnce: true });

// The quick check: a text can only be a phrase when its length and first character fit one.
const LONGEST_PHRASE = Math.max(...[...PHRASES.keys()].map((k) => k.length));
const FIRST_CHARACTERS = new Set<number>();
for (const key of PHRASES.keys()) {
  FIRST_CHARACTERS.add(key.charCodeAt(0));
  FIRST_CHARACTERS.add(key[0].toUpperCase().charCodeAt(0));
}
// Room for white space and final periods around a phrase.
const PHRASE_SLACK = 4;

/** What a whole text stands for when it is one of the exports' placeholders, else null. */
export function placeholderOf(text: string): Placeholder | null {
  if (text.length > LONGEST_PHRASE + PHRASE_SLACK || text.length === 0) return null;
  if (!FIRST_CHARACTERS.has(text.charCodeAt(0))) return null;
  const key = phraseKey(text);
  const found = PHRASES.get(key);
  if (found !== undefined) return found;
  // A call with its length or an invitation to call back after a comma or a period.
  const cut = key.search(/[,.]\s/);
  if (cut > 0) {
    const call = CALL_PHRASES.get(key.slice(0, cut));
    if (call !== undefined) return { type: 'call', call };
  }
  return null;
}

/**
 * A document left out of an iPhone export, written after its title ("Report.pdf • 2 pages document
 * omitted"): the title, or null.
 */
export function omittedDocumentTitle(text: string): string | null {
  const bullet = text.indexOf(' \u2022 ');
  if (bullet <= 0 || text.includes('\n')) return null;
  const key = phraseKey(text.slice(bullet + 3));
  for (const phrase of DOCUMENT_OMITTED) if (key.endsWith(phrase)) return text.slice(0, bullet).trim();
  return null;
}

/** The title before " • " on the line of an inline attachment, when the line has one. */
export function documentTitleOnLine(line: string): string | undefined {
  const bullet = line.indexOf(' \u2022 ');
  const opening = line.indexOf('<');
  if (bullet <= 0 || (opening >= 0 && opening < bullet)) return undefined;
  const title = line.slice(0, bullet).trim();
  return title === '' ? undefined : title;
}

// Group events: templates whose "{}" stands for names or a subject.
const GROUP_EVENT = new RegExp(
  '^(?:' +
    all((l) => l.groupEvents)
      .map((t) => t.split('{}').map((piece) => escape(piece)).join('.+?'))
      .join('|') +
    ')$',
  'i',
);
// Events the exporter caused start with a fixed word ("You created group …"); the others with a name.
const EVENT_OPENINGS = new Map<number, string[]>();
for (const template of all((l) => l.groupEvents)) {
  if (template.startsWith('{}')) continue;
  const opening = template.slice(0, template.indexOf(' ') > 0 ? template.indexOf(' ') : template.length).replace('{}', '');
  if (opening === '') continue;
  const code = opening.charCodeAt(0);
  const list = EVENT_OPENINGS.get(code) ?? [];
  if (!list.includes(opening)) list.push(opening);
  EVENT_OPENINGS.set(code, list);
}
const LONGEST_EVENT = 300;

/**
 * Whether a text by `sender` is a group event that the iPhone's export attributes to someone: a line
 * that starts with the sender's own name, or with the exporter's own word, and fits an event's template.
 */
export function isGroupEvent(sender: string, text: string): boolean {
  if (text.length > LONGEST_EVENT || text.includes('\n')) return false;
  let opens = sender !== '' && text.startsWith(sender);
  if (!opens) {
    const openings = EVENT_OPENINGS.get(text.charCodeAt(0));
    opens = openings !== undefined && openings.some((o) => text.startsWith(o));
  }
  return opens && GROUP_EVENT.test(text);
}

const POLL_WORDS = new Set(EXPORT_LANGUAGES.flatMap((l) => (l.poll ? [l.poll.poll.toLowerCase()] : [])));
const OPTION_WORDS = alternatives([...new Set(EXPORT_LANGUAGES.flatMap((l) => (l.poll ? [l.poll.option] : [])))]);
const OPTION_LINE = new RegExp(String.raw`^(?:${OPTION_WORDS})\s*[:：]\s*(.*?)\s*\((\d+)[^()]*\)$`, 'i');

export interface ParsedPoll {
  question: string;
  options: { text: string; votes: number }[];
}

/** A poll ("POLL:", its question, then "OPTION: … (n votes)" lines), or null. */
export function pollOf(text: string): ParsedPoll | null {
  const firstEnd = text.indexOf('\n');
  if (firstEnd < 2) return null;
  const head = text.slice(0, firstEnd).trim();
  if (!(head.endsWith(':') || head.endsWith('：'))) return null;
  if (!POLL_WORDS.has(head.slice(0, -1).trim().toLowerCase())) return null;
  const lines = text.slice(firstEnd + 1).split('\n').map((line) => line.trim()).filter((line) => line !== '');
  const questionLines: string[] = [];
  const options: ParsedPoll['options'] = [];
  for (const line of lines) {
    const option = OPTION_LINE.exec(line);
    if (option !== null) options.push({ text: option[1], votes: Number(option[2]) });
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
  if (lastStart !== 0) return null;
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
