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

/**
 * The same patterns for a line inside a whole text whose lines end at "\n": sticky at the line's start,
 * with white space that cannot run past the line's end, so they match exactly what the line alone does.
 */
function inTextPattern(platform: ExportPlatform): RegExp {
  return new RegExp(HEADER_SOURCES[platform].replaceAll(String.raw`\s`, String.raw`[^\S\n]`), 'iy');
}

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

/**
 * Finds the profile's headers in place in a whole text whose lines end at "\n", without making a string
 * per line or per captured number. After a successful `match` it holds where the header's rest starts
 * and the resolved date and time; it is reused from line to line.
 */
export class HeaderScanner implements DateTime {
  restStart = 0;
  year = 0;
  month = 0;
  day = 0;
  hour = 0;
  minute = 0;
  second = 0;
  private readonly pattern: RegExp;
  /** Where `readNumbers` reads next. */
  private at = 0;
  private readonly bracketed: boolean;
  private readonly raw: RawHeader = { a: 0, b: 0, c: 0, hour: 0, minute: 0, second: null, ampm: null };

  constructor(private readonly profile: ExportProfile) {
    this.bracketed = profile.platform === 'ios';
    this.pattern = inTextPattern(profile.platform);
  }

  /** Whether the line that starts at `at` begins with a header. */
  match(text: string, at: number): boolean {
    const first = text.charCodeAt(at);
    if (this.bracketed ? first !== 0x5b /* "[" */ : !isDigit(first)) return false;
    this.pattern.lastIndex = at;
    if (!this.pattern.test(text)) return false;
    this.restStart = this.pattern.lastIndex;
    this.readNumbers(text, this.bracketed ? at + 1 : at);
    resolveInto(this.raw, this.profile.dateOrder, this);
    return true;
  }

  /**
   * Reads the numbers of a header the pattern has accepted. Each group is a whole run of digits ended by
   * a character that is not a digit, the optional second is present exactly when ":" follows the minute,
   * and the mark is present exactly when its letter follows the white space after the time: no other
   * reading of an accepted header exists, so this gives what the pattern's groups capture.
   */
  private readNumbers(text: string, from: number): void {
    const raw = this.raw;
    this.at = from;
    raw.a = this.number(text);
    this.at++;
    raw.b = this.number(text);
    this.at++;
    raw.c = this.number(text);
    if (text.charCodeAt(this.at) === 0x2c /* "," */) this.at++;
    this.skipWhiteSpace(text);
    raw.hour = this.number(text);
    this.at++;
    raw.minute = this.number(text);
    if (text.charCodeAt(this.at) === 0x3a /* ":" */) {
      this.at++;
      raw.second = this.number(text);
    } else raw.second = null;
    this.skipWhiteSpace(text);
    const letter = text.charCodeAt(this.at) | 0x20; // ASCII lower case
    raw.ampm = letter === 0x61 ? 'a' : letter === 0x70 ? 'p' : null;
  }

  private number(text: string): number {
    let value = 0;
    for (let code = text.charCodeAt(this.at); isDigit(code); code = text.charCodeAt(++this.at)) value = value * 10 + code - 0x30;
    return value;
  }

  private skipWhiteSpace(text: string): void {
    while (isWhiteSpace(text.charCodeAt(this.at))) this.at++;
  }
}

// Two-digit forms of 0-99; exports repeat the same few values on every line.
const TWO_DIGITS = Array.from({ length: 100 }, (_, n) => String(n).padStart(2, '0'));
const two = (n: number) => (n < 100 ? TWO_DIGITS[n] : String(n));

/**
 * "YYYY-MM-DDTHH:MM:SS" for each header of an export; out-of-range values pass through as they are.
 * Consecutive messages mostly share their day and often their time, so both halves are reused instead
 * of building (and keeping) a new string per message.
 */
export function timestampMaker(): (h: DateTime) => string {
  let year = -1;
  let month = -1;
  let day = -1;
  let date = '';
  const times = new Map<number, string>();
  return (h) => {
    if (year !== h.year || month !== h.month || day !== h.day) {
      year = h.year;
      month = h.month;
      day = h.day;
      date = `${h.year}-${two(h.month)}-${two(h.day)}`;
    }
    if (h.hour >= 100 || h.minute >= 100 || h.second >= 100) return date + `T${two(h.hour)}:${two(h.minute)}:${two(h.second)}`;
    const key = (h.hour * 100 + h.minute) * 100 + h.second;
    let time = times.get(key);
    if (time === undefined) {
      time = `T${two(h.hour)}:${two(h.minute)}:${two(h.second)}`;
      times.set(key, time);
    }
    return date + time;
  };
}
