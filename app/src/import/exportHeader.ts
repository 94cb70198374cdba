// Message headers of a chat export: the two layouts, how the layout and date order are detected, and how
// a header's numbers become a date and time.
import { splitLines, stripDirectionMarks } from './exportText';

export type ExportPlatform = 'ios' | 'android';
export type DateOrder = 'DMY' | 'MDY' | 'YMD';

export interface ExportProfile {
  platform: ExportPlatform;
  dateOrder: DateOrder;
}

export interface ResolvedHeader {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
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
  rest: string;
}

// Bracketed headers come from the iPhone app, dash headers from the Android app.
const HEADER_PATTERNS: Record<ExportPlatform, RegExp> = {
  ios: /^\[(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4}),?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(?:([ap])\.?\s?m\.?)?\]\s*/i,
  android: /^(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4}),?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(?:([ap])\.?\s?m\.?)?\s+-\s+/i,
};

// Only the first lines decide the profile, so a long chat costs no more to classify than a short one.
const PROFILE_SAMPLE_LINES = 80;

function matchRaw(pattern: RegExp, line: string): RawHeader | null {
  const m = pattern.exec(line);
  if (m === null) return null;
  return {
    a: Number(m[1]),
    b: Number(m[2]),
    c: Number(m[3]),
    hour: Number(m[4]),
    minute: Number(m[5]),
    second: m[6] === undefined ? null : Number(m[6]),
    ampm: m[7] === undefined ? null : (m[7].toLowerCase() as 'a' | 'p'),
    rest: line.slice(m[0].length),
  };
}

function resolve(raw: RawHeader, order: DateOrder): ResolvedHeader {
  const [year, month, day] =
    order === 'YMD' ? [raw.a, raw.b, raw.c] : order === 'MDY' ? [raw.c, raw.a, raw.b] : [raw.c, raw.b, raw.a];
  let hour = raw.hour;
  if (raw.ampm === 'p' && hour < 12) hour += 12;
  else if (raw.ampm === 'a' && hour === 12) hour = 0;
  return {
    year: year < 100 ? year + 2000 : year,
    month,
    day,
    hour,
    minute: raw.minute,
    second: raw.second ?? 0,
    rest: raw.rest,
  };
}

function decideDateOrder(samples: RawHeader[]): DateOrder {
  for (const { a, b } of samples) {
    if (a > 31) return 'YMD';
    if (a > 12) return 'DMY';
    if (b > 12) return 'MDY';
  }
  return 'DMY';
}

/** The profile read from the first non-empty lines of an export already split into lines. */
export function profileOfLines(lines: readonly string[]): ExportProfile {
  let bracketed = 0;
  let dashed = 0;
  const samples: RawHeader[] = [];
  let seen = 0;
  for (let i = 0; i < lines.length && seen < PROFILE_SAMPLE_LINES; i++) {
    const line = stripDirectionMarks(lines[i]);
    if (line.trim() === '') continue;
    seen++;
    const ios = matchRaw(HEADER_PATTERNS.ios, line);
    if (ios !== null) {
      bracketed++;
      samples.push(ios);
      continue;
    }
    const android = matchRaw(HEADER_PATTERNS.android, line);
    if (android !== null) {
      dashed++;
      samples.push(android);
    }
  }
  return {
    platform: bracketed >= dashed && bracketed > 0 ? 'ios' : 'android',
    dateOrder: decideDateOrder(samples),
  };
}

/** The header pattern of the profile's layout; the only one that counts once the profile is known. */
export function headerPatternFor(profile: ExportProfile): RegExp {
  return HEADER_PATTERNS[profile.platform];
}

/** Matches a line already stripped of direction marks against the profile's header layout. */
export function headerMatcherFor(profile: ExportProfile): (stripped: string) => ResolvedHeader | null {
  const pattern = headerPatternFor(profile);
  return (stripped) => {
    const raw = matchRaw(pattern, stripped);
    return raw === null ? null : resolve(raw, profile.dateOrder);
  };
}

/** Finds out the layout and date order of an export and gives the matcher for its header lines. */
export function detectProfile(text: string): { profile: ExportProfile; matchHeader: HeaderMatcher } {
  const profile = profileOfLines(splitLines(text));
  const matchStripped = headerMatcherFor(profile);
  return { profile, matchHeader: (line) => matchStripped(stripDirectionMarks(line)) };
}

// Two-digit forms of 0-99; exports repeat the same few values on every line.
const TWO_DIGITS = Array.from({ length: 100 }, (_, n) => String(n).padStart(2, '0'));
const two = (n: number) => (n < 100 ? TWO_DIGITS[n] : String(n));

/**
 * "YYYY-MM-DDTHH:MM:SS" for each header of an export; out-of-range values pass through as they are.
 * Consecutive messages mostly share their day and often their time, so both halves are reused instead
 * of building (and keeping) a new string per message.
 */
export function timestampMaker(): (h: ResolvedHeader) => string {
  let dayOf: ResolvedHeader | null = null;
  let day = '';
  const times = new Map<number, string>();
  return (h) => {
    if (dayOf === null || dayOf.year !== h.year || dayOf.month !== h.month || dayOf.day !== h.day) {
      dayOf = h;
      day = `${h.year}-${two(h.month)}-${two(h.day)}`;
    }
    if (h.hour >= 100 || h.minute >= 100 || h.second >= 100) return day + `T${two(h.hour)}:${two(h.minute)}:${two(h.second)}`;
    const key = (h.hour * 100 + h.minute) * 100 + h.second;
    let time = times.get(key);
    if (time === undefined) {
      time = `T${two(h.hour)}:${two(h.minute)}:${two(h.second)}`;
      times.set(key, time);
    }
    return day + time;
  };
}
