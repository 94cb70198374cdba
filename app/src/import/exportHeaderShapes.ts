// The header shapes phones write besides the two plain layouts: a word between the date and the time,
// dotted times, the time before the date, Arabic-Indic and Persian digits, 12-hour marks of other
// languages before or after the time, other calendars, and the old iPhone's colon after the time.
// Each shape is one pattern with named parts; the words come from the language tables.
import type { ExportPlatform } from './exportHeader';
import { EXPORT_LANGUAGES } from './exportLanguages';

export interface HeaderShape {
  name: string;
  platform: ExportPlatform;
  /** Without the start anchor; `\s` only outside character classes, so that it can be bounded to a line. */
  source: string;
}

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\/-]/g, '\\$&').replaceAll(' ', String.raw`\s`);
const longestFirst = (words: Iterable<string>) => [...new Set(words)].sort((x, y) => y.length - x.length);

const MORNING = longestFirst(EXPORT_LANGUAGES.flatMap((l) => l.morning ?? []));
const AFTERNOON = longestFirst(EXPORT_LANGUAGES.flatMap((l) => l.afternoon ?? []));
const DATE_TIME_WORDS = longestFirst(EXPORT_LANGUAGES.flatMap((l) => l.dateTimeWords ?? []));

/** The 12-hour mark of a header, lower-cased, as morning ("a") or afternoon ("p"). */
export const MARK_MEANING = new Map<string, 'a' | 'p'>([
  ...MORNING.map((w) => [w.toLowerCase(), 'a'] as const),
  ...AFTERNOON.map((w) => [w.toLowerCase(), 'p'] as const),
]);

// ASCII, Arabic-Indic and Persian digits.
const D = '[0-9\u0660-\u0669\u06F0-\u06F9]';
const MARK = `(?:[ap]\\.?\\s?m\\.?|${[...MORNING, ...AFTERNOON].map(escape).join('|')})`;
// Japanese era years (Reiwa, Heisei, Showa) stand before the year's number, which the iPhone writes last
// in month-first dates ("3/27/R4").
const DATE = `(?<era>[RHS])?(?<a>${D}{1,4})[/.\\-](?:\\s)?(?<b>${D}{1,2})[/.\\-](?:\\s)?(?<lastEra>[RHS])?(?<c>${D}{1,4})\\.?(?:\\s?(?<be>BE|พ\\.ศ\\.))?`;
const TIME = `(?:(?<pre>${MARK})\\s?)?(?<h>${D}{1,2})[:.](?<m>${D}{2})(?:[:.](?<s>${D}{2}))?(?:\\s*(?<post>${MARK}))?`;
const DATE_TIME_SEPARATOR = `(?:,|\u060C)?\\s+(?:(?:${DATE_TIME_WORDS.map(escape).join('|')})\\s+)?`;
const TIME_DATE_SEPARATOR = `(?:,|\u060C)?\\s+`;

export const HEADER_SHAPES: readonly HeaderShape[] = [
  { name: 'bracketed', platform: 'ios', source: `\\[${DATE}${DATE_TIME_SEPARATOR}${TIME}\\]\\s*` },
  { name: 'dash', platform: 'android', source: `${DATE}${DATE_TIME_SEPARATOR}${TIME}\\s+-\\s+` },
  { name: 'bracketed, time first', platform: 'ios', source: `\\[${TIME}${TIME_DATE_SEPARATOR}${DATE}\\]\\s*` },
  { name: 'dash, time first', platform: 'android', source: `${TIME}${TIME_DATE_SEPARATOR}${DATE}\\s+-\\s+` },
  // The first iPhone exports: no bracket, a colon after the time.
  { name: 'colon', platform: 'ios', source: `${DATE}${DATE_TIME_SEPARATOR}${TIME}:\\s` },
];

/** The number written in ASCII, Arabic-Indic or Persian digits. */
export function digitsValue(digits: string): number {
  let value = 0;
  for (let i = 0; i < digits.length; i++) {
    const code = digits.charCodeAt(i);
    const digit = code <= 0x39 ? code - 0x30 : code <= 0x669 ? code - 0x660 : code - 0x6f0;
    value = value * 10 + digit;
  }
  return value;
}

const ERA_START: Record<string, number> = { R: 2018, H: 1988, S: 1925 };

/** The year that a Japanese era's year stands for. */
export function eraYear(era: string, year: number): number {
  return ERA_START[era.toUpperCase()] + year;
}

// Buddhist years run 543 ahead; no export is dated in the 25th century of the common era.
const BUDDHIST_OFFSET = 543;
const FIRST_BUDDHIST_YEAR = 2400;

/** A year of the Buddhist calendar as the common era's; other years unchanged. */
export function commonEraYear(year: number): number {
  return year >= FIRST_BUDDHIST_YEAR ? year - BUDDHIST_OFFSET : year;
}
