// Message headers of a chat export: the two layouts, how the layout and date order are detected, and how
// a header's numbers become a date and time.
import { isWhiteSpace, splitLines, stripDirectionMarks } from './exportText';

export type ExportPlatform = 'ios' | 'android';
export type DateOrder = 'DMY' | 'MDY' | 'YMD';

export interface ExportProfile {
  platform: ExportPlatform;
  dateOrder: DateOrder;
}

export interface DateTime {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
}

export interface ResolvedHeader extends DateTime {
  rest: string;
}

export type HeaderMatcher = (line: string) => ResolvedHeader | null;

interface RawHeader {
  a: number;
  b: number;
  c: number;
  hour: number;
  minute: number;
  second: number | null;
  ampm: 'a' | 'p' | null;
}

// Bracketed headers come from the iPhone app, dash headers from the Android app. In the dash layout the
// white space before the morning/afternoon mark sits inside the optional group: it matches exactly what
// `\s*(?:([ap])\.?\s?m\.?)?\s+-\s+` matches, without trying every split of a long white-space run
// between two quantifiers.
const HEADER_SOURCES: Record<ExportPlatform, string> = {
  ios: String.raw`\[(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4}),?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(?:([ap])\.?\s?m\.?)?\]\s*`,
  android: String.raw`(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4}),?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([ap])\.?\s?m\.?)?\s+-\s+`,
};

/** The header patterns for one line held as its own string. */
const HEADER_PATTERNS: Record<ExportPlatform, RegExp> = {
  ios: new RegExp('^' + HEADER_SOURCES.ios, 'i'),
  android: new RegExp('^' + HEADER_SOURCES.android, 'i'),
};

// Only the first lines decide the profile, so a long chat costs no more to classify than a short one.
const PROFILE_SAMPLE_LINES = 80;

function matchRaw(pattern: RegExp, line: string): { raw: RawHeader; rest: string } | null {
  const m = pattern.exec(line);
  if (m === null) return null;
  return {
    raw: {
      a: Number(m[1]),
      b: Number(m[2]),
      c: Number(m[3]),
      hour: Number(m[4]),
      minute: Number(m[5]),
      second: m[6] === undefined ? null : Number(m[6]),
      ampm: m[7] === undefined ? null : (m[7].toLowerCase() as 'a' | 'p'),
    },
    rest: line.slice(m[0].length),
  };
}

/** Writes the date and time a raw header stands for, in the given date order, into `out`. */
function resolveInto(raw: RawHeader, order: DateOrder, out: DateTime): void {
  const year = order === 'YMD' ? raw.a : raw.c;
  out.year = year < 100 ? year + 2000 : year;
  out.month = order === 'MDY' ? raw.a : raw.b;
  out.day = order === 'YMD' ? raw.c : order === 'MDY' ? raw.b : raw.a;
  let hour = raw.hour;
  if (raw.ampm === 'p' && hour < 12) hour += 12;
  else if (raw.ampm === 'a' && hour === 12) hour = 0;
  out.hour = hour;
  out.minute = raw.minute;
  out.second = raw.second ?? 0;
}

function decideDateOrder(samples: RawHeader[]): DateOrder {
  for (const { a, b } of samples) {
    if (a > 31) return 'YMD';
    if (a > 12) return 'DMY';
    if (b > 12) return 'MDY';
  }
  return 'DMY';
}

/** The profile read from the first non-empty lines of an export, given one line at a time. */
export function profileOfLines(lines: Iterable<string>): ExportProfile {
  let bracketed = 0;
  let dashed = 0;
  const samples: RawHeader[] = [];
  let seen = 0;
  for (const original of lines) {
    if (seen >= PROFILE_SAMPLE_LINES) break;
    const line = stripDirectionMarks(original);
    if (line.trim() === '') continue;
    seen++;
    const ios = matchRaw(HEADER_PATTERNS.ios, line);
    if (ios !== null) {
      bracketed++;
      samples.push(ios.raw);
      continue;
    }
    const android = matchRaw(HEADER_PATTERNS.android, line);
    if (android !== null) {
      dashed++;
      samples.push(android.raw);
    }
  }
  return {
    platform: bracketed >= dashed && bracketed > 0 ? 'ios' : 'android',
    dateOrder: decideDateOrder(samples),
  };
}

/** Finds out the layout and date order of an export and gives the matcher for its header lines. */
export function detectProfile(text: string): { profile: ExportProfile; matchHeader: HeaderMatcher } {
  const profile = profileOfLines(splitLines(text));
  const pattern = HEADER_PATTERNS[profile.platform];
  return {
    profile,
    matchHeader: (line) => {
      const m = matchRaw(pattern, stripDirectionMarks(line));
      if (m === null) return null;
      const header: ResolvedHeader = { year: 0, month: 0, day: 0, hour: 0, minute: 0, second: 0, rest: m.rest };
      resolveInto(m.raw, profile.dateOrder, header);
      return header;
    },
  };
}

const isDigit = (code: number) => code >= 0x30 && code <= 0x39;
// "/", "." or "-"
const isDateSeparator = (code: number) => code === 0x2f || code === 0x2e || code === 0x2d;
// Inside a whole text `\s` must not run past the line's end.
const isLineSpace = (code: number) => code !== 0x0a && isWhiteSpace(code);
const lowerCase = (code: number) => code | 0x20; // ASCII letters only; nothing else maps onto a, p or m

/**
 * Finds the profile's headers in place in a whole text whose lines end at "\n", without a regular
 * expression or a string per line: it reads the header's numbers as it checks its shape. After a
 * successful `match` it holds where the header's rest starts and the resolved date and time; it is
 * reused from line to line.
 *
 * It accepts exactly what the layout's pattern accepts at the line's start. Every part of the pattern
 * has one reading: a run of digits ends where the digits end (a longer run leaves a digit where a
 * separator must stand), the mark's letter is a, p, A or P, so white space before it cannot be shared
 * with what follows, and the optional dots and space inside the mark are taken when present because
 * nothing after them could match those characters instead.
 */
export class HeaderScanner implements DateTime {
  restStart = 0;
  year = 0;
  month = 0;
  day = 0;
  hour = 0;
  minute = 0;
  second = 0;
  private readonly bracketed: boolean;
  private readonly raw: RawHeader = { a: 0, b: 0, c: 0, hour: 0, minute: 0, second: null, ampm: null };

  constructor(private readonly profile: ExportProfile) {
    this.bracketed = profile.platform === 'ios';
  }

  /** Whether the line that starts at `at` begins with a header. */
  match(text: string, at: number): boolean {
    // Small steps on a local place rather than a regular expression: this runs once per line of the export.
    const raw = this.raw;
    let i = at;
    if (this.bracketed && text.charCodeAt(i++) !== 0x5b /* "[" */) return false;

    // (\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4}),?
    let end = digitsEnd(text, i);
    if (end === i || end - i > 4 || !isDateSeparator(text.charCodeAt(end))) return false;
    raw.a = numberIn(text, i, end);
    i = end + 1;
    end = digitsEnd(text, i);
    if (end === i || end - i > 2 || !isDateSeparator(text.charCodeAt(end))) return false;
    raw.b = numberIn(text, i, end);
    i = end + 1;
    end = digitsEnd(text, i);
    if (end === i || end - i > 4) return false;
    raw.c = numberIn(text, i, end);
    i = end;
    if (text.charCodeAt(i) === 0x2c /* "," */) i++;

    // \s+(\d{1,2}):(\d{2})(?::(\d{2}))?
    end = spacesEnd(text, i);
    if (end === i) return false;
    i = end;
    end = digitsEnd(text, i);
    if (end === i || end - i > 2 || text.charCodeAt(end) !== 0x3a /* ":" */) return false;
    raw.hour = numberIn(text, i, end);
    raw.minute = twoDigitsAt(text, end + 1);
    if (raw.minute < 0) return false;
    i = end + 3;
    raw.second = null;
    if (text.charCodeAt(i) === 0x3a) {
      const second = twoDigitsAt(text, i + 1);
      if (second >= 0) {
        raw.second = second;
        i += 3;
      }
    }

    // The mark and the layout's end: `\s*(?:([ap])\.?\s?m\.?)?\]\s*` or `(?:\s*([ap])\.?\s?m\.?)?\s+-\s+`.
    const mark = spacesEnd(text, i);
    const markEnd = markEndAt(text, mark);
    raw.ampm = markEnd < 0 ? null : lowerCase(text.charCodeAt(mark)) === 0x61 ? 'a' : 'p';
    if (this.bracketed) {
      i = markEnd < 0 ? mark : markEnd;
      if (text.charCodeAt(i++) !== 0x5d /* "]" */) return false;
    } else {
      // Without a mark, the white space after the time belongs to the dash's.
      if (markEnd >= 0) i = markEnd;
      end = spacesEnd(text, i);
      if (end === i || text.charCodeAt(end) !== 0x2d /* "-" */ || !isLineSpace(text.charCodeAt(end + 1))) return false;
      i = end + 1;
    }

    this.restStart = spacesEnd(text, i);
    resolveInto(raw, this.profile.dateOrder, this);
    return true;
  }
}

/** Where the run of digits at `at` ends. */
function digitsEnd(text: string, at: number): number {
  let end = at;
  while (isDigit(text.charCodeAt(end))) end++;
  return end;
}

/** The number the digits in [start, end) write. */
function numberIn(text: string, start: number, end: number): number {
  let value = 0;
  for (let i = start; i < end; i++) value = value * 10 + text.charCodeAt(i) - 0x30;
  return value;
}

/** Where the run of white space within the line at `at` ends. */
function spacesEnd(text: string, at: number): number {
  let end = at;
  while (isLineSpace(text.charCodeAt(end))) end++;
  return end;
}

/** The number of the two digits at `at`, or -1. */
function twoDigitsAt(text: string, at: number): number {
  const tens = text.charCodeAt(at);
  const ones = text.charCodeAt(at + 1);
  return isDigit(tens) && isDigit(ones) ? (tens - 0x30) * 10 + ones - 0x30 : -1;
}

/** Where `([ap])\.?\s?m\.?` at `at` ends, or -1. */
function markEndAt(text: string, at: number): number {
  const letter = lowerCase(text.charCodeAt(at));
  if (letter !== 0x61 && letter !== 0x70) return -1;
  let end = at + 1;
  if (text.charCodeAt(end) === 0x2e /* "." */) end++;
  if (isLineSpace(text.charCodeAt(end))) end++;
  if (lowerCase(text.charCodeAt(end)) !== 0x6d /* "m" */) return -1;
  end++;
  return text.charCodeAt(end) === 0x2e ? end + 1 : end;
}

// Two-digit forms of 0-99; exports repeat the same few values on every line.
const TWO_DIGITS = Array.from({ length: 100 }, (_, n) => String(n).padStart(2, '0'));
const two = (n: number) => (n < 100 ? TWO_DIGITS[n] : String(n));

const timeOfDay = (h: DateTime) => `T${two(h.hour)}:${two(h.minute)}:${two(h.second)}`;

// Up to a slot per second of a day, so that no two moments of a day share one. A shorter text gets a
// slot per 32 characters, one or more per message (a message with its header takes some 40): a table
// much larger than the headers it holds costs more to clear and to reach into than it saves.
const MOST_MOMENT_SLOTS = 1 << 17;
const LEAST_MOMENT_SLOTS = 1 << 10;
const CHARS_PER_SLOT = 32;

/**
 * The "YYYY-MM-DDTHH:MM:SS" texts of an export's headers; out-of-range values pass through as they are.
 * Every record keeps its timestamp, and exports repeat the same moments (a burst of messages in one
 * minute), so each distinct one is made once and shared. Headers refer to them by id.
 *
 * Moments are looked up in a fixed table indexed by their day and second, with no map per day; a
 * moment that loses its slot to another is merely made again, an equal text that is not shared.
 */
export class Timestamps {
  readonly texts: string[] = [];
  private readonly slotMask: number;
  private readonly slotDay: Int32Array;
  private readonly slotSecond: Int32Array;
  private readonly slotId: Int32Array;
  private readonly dates = new Map<number, string>();
  private readonly times = new Map<number, string>();
  private dayKey = -1;
  private date = '';

  /** For the headers of a text of `textLength` characters. */
  constructor(textLength: number) {
    let slots = LEAST_MOMENT_SLOTS;
    while (slots < MOST_MOMENT_SLOTS && slots * CHARS_PER_SLOT < textLength) slots *= 2;
    this.slotMask = slots - 1;
    this.slotDay = new Int32Array(slots);
    this.slotSecond = new Int32Array(slots);
    this.slotId = new Int32Array(slots);
  }

  /** The id in `texts` of the timestamp of `h`. */
  id(h: DateTime): number {
    if (h.month >= 100 || h.day >= 100 || h.hour >= 24 || h.minute >= 60 || h.second >= 60) {
      return this.texts.push(`${h.year}-${two(h.month)}-${two(h.day)}` + timeOfDay(h)) - 1;
    }
    // Years have at most four digits, so a day's key is a positive 32-bit number, never the empty slot's 0.
    const day = (h.year * 100 + h.month) * 100 + h.day;
    const second = (h.hour * 60 + h.minute) * 60 + h.second;
    const slot = (Math.imul(day, 40_503) + second) & this.slotMask;
    if (this.slotDay[slot] === day && this.slotSecond[slot] === second) return this.slotId[slot];

    if (day !== this.dayKey) {
      this.dayKey = day;
      let date = this.dates.get(day);
      if (date === undefined) {
        date = `${h.year}-${two(h.month)}-${two(h.day)}`;
        this.dates.set(day, date);
      }
      this.date = date;
    }
    let time = this.times.get(second);
    if (time === undefined) {
      time = timeOfDay(h);
      this.times.set(second, time);
    }
    const id = this.texts.push(this.date + time) - 1;
    this.slotDay[slot] = day;
    this.slotSecond[slot] = second;
    this.slotId[slot] = id;
    return id;
  }
}
