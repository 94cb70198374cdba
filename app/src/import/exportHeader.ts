// Message headers of a chat export: the two layouts, how the layout and date order are detected, and how
// a header's numbers become a date and time.
import { commonEraYear, digitsValue, eraYear, HEADER_SHAPES, MARK_MEANING, type HeaderShape } from './exportHeaderShapes';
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
  /** A Japanese era before the year (then the order is year first and `a` the era's year). */
  era: string | null;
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
      era: null,
    },
    rest: line.slice(m[0].length),
  };
}

/** Writes the date and time a raw header stands for, in the given date order, into `out`. */
function resolveInto(raw: RawHeader, order: DateOrder, out: DateTime): void {
  if (raw.era !== null) {
    out.year = eraYear(raw.era, raw.a);
    order = 'YMD';
  } else {
    const year = order === 'YMD' ? raw.a : raw.c;
    out.year = commonEraYear(year < 100 ? year + 2000 : year);
  }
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
  for (const { a, b, era } of samples) {
    if (era !== null) return 'YMD';
    if (a > 31) return 'YMD';
    if (a > 12) return 'DMY';
    if (b > 12) return 'MDY';
  }
  return 'DMY';
}

/** Where each named part of a shape stands among its pattern's groups. */
type PartGroups = Record<'era' | 'lastEra' | 'a' | 'b' | 'c' | 'h' | 'm' | 's' | 'pre' | 'post', number>;

/**
 * A shape's source with its named groups made plain, and where each part stands: a match then makes no
 * object of named groups, which cost a third of reading a line's header.
 */
function plainGroups(source: string): { source: string; parts: PartGroups } {
  const parts: Record<string, number> = {};
  let plain = '';
  let groups = 0;
  let inClass = false;
  for (let i = 0; i < source.length; i++) {
    const char = source[i];
    if (char === '\\') {
      plain += char + source[++i];
      continue;
    }
    if (inClass) inClass = char !== ']';
    else if (char === '[') inClass = true;
    else if (char === '(') {
      const name = /^\?<([A-Za-z]\w*)>/.exec(source.slice(i + 1, i + 40));
      if (name !== null) {
        parts[name[1]] = ++groups;
        plain += '(';
        i += name[0].length;
        continue;
      }
      if (source[i + 1] !== '?') groups++;
    }
    plain += char;
  }
  return { source: plain, parts: parts as PartGroups };
}

const PLAIN_SHAPES = HEADER_SHAPES.map((shape) => plainGroups(shape.source));
const plainOf = (shape: HeaderShape) => PLAIN_SHAPES[HEADER_SHAPES.indexOf(shape)] ?? plainGroups(shape.source);
/** The shapes' patterns for one line held as its own string. */
const SHAPE_PATTERNS = PLAIN_SHAPES.map(({ source }) => new RegExp('^' + source, 'i'));

/** The 12-hour mark of a shape's match as morning or afternoon. */
function markOf(mark: string | undefined): 'a' | 'p' | null {
  if (mark === undefined) return null;
  const lower = mark.toLowerCase();
  return MARK_MEANING.get(lower) ?? (lower.startsWith('a') ? 'a' : 'p');
}

/** The raw header of a shape's match. */
function rawOfShape(m: RegExpExecArray, parts: PartGroups): RawHeader {
  const second = m[parts.s];
  const lastEra = m[parts.lastEra];
  return {
    a: digitsValue(m[parts.a]),
    b: digitsValue(m[parts.b]),
    c: lastEra === undefined ? digitsValue(m[parts.c]) : eraYear(lastEra, digitsValue(m[parts.c])),
    hour: digitsValue(m[parts.h]),
    minute: digitsValue(m[parts.m]),
    second: second === undefined ? null : digitsValue(second),
    ampm: markOf(m[parts.pre] ?? m[parts.post]),
    era: m[parts.era] ?? null,
  };
}

function matchShape(pattern: RegExp, parts: PartGroups, line: string): { raw: RawHeader; rest: string } | null {
  const m = pattern.exec(line);
  if (m === null) return null;
  return { raw: rawOfShape(m, parts), rest: line.slice(m[0].length) };
}

/** An export's profile and, when its headers are none of the two plain layouts, the shape they have. */
export interface DetectedShape {
  profile: ExportProfile;
  shape: HeaderShape | null;
}

/**
 * The profile read from the first non-empty lines of an export, given one line at a time. The two plain
 * layouts decide as they always have; the other shapes are counted on the lines neither matches, and one
 * of them is taken only when it matched more of those lines than the plain layouts matched lines.
 */
export function detectShape(lines: Iterable<string>): DetectedShape {
  let bracketed = 0;
  let dashed = 0;
  const samples: RawHeader[] = [];
  const shapeCounts = HEADER_SHAPES.map(() => 0);
  const shapeSamples: RawHeader[][] = HEADER_SHAPES.map(() => []);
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
      continue;
    }
    for (let s = 0; s < SHAPE_PATTERNS.length; s++) {
      const m = matchShape(SHAPE_PATTERNS[s], PLAIN_SHAPES[s].parts, line);
      if (m !== null) {
        shapeCounts[s]++;
        shapeSamples[s].push(m.raw);
      }
    }
  }
  let best = -1;
  for (let s = 0; s < shapeCounts.length; s++) if (shapeCounts[s] > 0 && (best < 0 || shapeCounts[s] > shapeCounts[best])) best = s;
  if (best >= 0 && shapeCounts[best] > bracketed + dashed) {
    const shape = HEADER_SHAPES[best];
    return { profile: { platform: shape.platform, dateOrder: decideDateOrder(shapeSamples[best]) }, shape };
  }
  return {
    profile: { platform: bracketed >= dashed && bracketed > 0 ? 'ios' : 'android', dateOrder: decideDateOrder(samples) },
    shape: null,
  };
}

/** The profile read from the first non-empty lines of an export, given one line at a time. */
export function profileOfLines(lines: Iterable<string>): ExportProfile {
  return detectShape(lines).profile;
}

/** Finds out the layout and date order of an export and gives the matcher for its header lines. */
export function detectProfile(text: string): { profile: ExportProfile; matchHeader: HeaderMatcher } {
  const { profile, shape } = detectShape(splitLines(text));
  const plain = shape === null ? null : plainOf(shape);
  const pattern = plain === null ? HEADER_PATTERNS[profile.platform] : new RegExp('^' + plain.source, 'i');
  return {
    profile,
    matchHeader: (line) => {
      const stripped = stripDirectionMarks(line);
      const m = plain === null ? matchRaw(pattern, stripped) : matchShape(pattern, plain.parts, stripped);
      if (m === null) return null;
      const header: ResolvedHeader = { year: 0, month: 0, day: 0, hour: 0, minute: 0, second: 0, rest: m.rest };
      resolveInto(m.raw, profile.dateOrder, header);
      return header;
    },
  };
}

// A shape's pattern for a line that starts at a given place of a whole text whose lines end at "\n":
// sticky, and with white space that stops at the line's end, as it does in a line of its own.
const withinLine = (source: string) => source.replaceAll(String.raw`\s`, String.raw`[^\S\n]`);

const isDigit = (code: number) => code >= 0x30 && code <= 0x39;

/**
 * Finds the profile's headers in place in a whole text whose lines end at "\n", without a string per
 * line, and without captures, which would make garbage of an array and seven strings per line. After a
 * successful `match` it holds where the header's rest starts and the resolved date and time; it is
 * reused from line to line.
 */
export class HeaderScanner implements DateTime {
  restStart = 0;
  year = 0;
  month = 0;
  day = 0;
  hour = 0;
  minute = 0;
  second = 0;
  /** For the other shapes, their pattern; the two layouts are read by hand. */
  private readonly pattern: RegExp | null;
  private readonly bracketed: boolean;
  private readonly raw: RawHeader = { a: 0, b: 0, c: 0, hour: 0, minute: 0, second: null, ampm: null, era: null };
  /** Where the last number read ended. */
  private at = 0;
  /** For the other shapes, where their parts stand among the pattern's groups. */
  private readonly shapeParts: PartGroups | null;

  constructor(private readonly profile: ExportProfile, shape: HeaderShape | null = null) {
    const plain = shape === null ? null : plainOf(shape);
    this.shapeParts = plain === null ? null : plain.parts;
    this.pattern = plain === null ? null : new RegExp(withinLine(plain.source), 'iy');
    this.bracketed = profile.platform === 'ios';
  }

  /** Whether the line that starts at `at` begins with a header. */
  match(text: string, at: number): boolean {
    const pattern = this.pattern;
    if (pattern !== null && this.shapeParts !== null) {
      pattern.lastIndex = at;
      const m = pattern.exec(text);
      if (m === null) return false;
      this.restStart = pattern.lastIndex;
      resolveInto(rawOfShape(m, this.shapeParts), this.profile.dateOrder, this);
      return true;
    }
    if (!this.matchLayout(text, at)) return false;
    resolveInto(this.raw, this.profile.dateOrder, this);
    return true;
  }

  /**
   * The layout's pattern (`HEADER_SOURCES`, with white space that stops at the line's end) walked by hand, reading the numbers as it goes: calling into the
   * engine and then reading the digits again cost a fifth of a parse. At every step the pattern has one
   * way on, decided by the next character: a run of digits is taken whole (it may not be followed by
   * another digit where a separator must come), "," or ":" can only be taken when present, and the mark
   * group starts only at "a" or "p", where neither a "-" nor a "]" could.
   */
  private matchLayout(text: string, start: number): boolean {
    const raw = this.raw;
    let i = start;
    if (this.bracketed) {
      if (text.charCodeAt(i) !== 0x5b /* "[" */) return false;
      i++;
    }
    this.at = i;
    raw.a = this.digits(text, 4);
    if (raw.a < 0 || !isDateSeparator(text.charCodeAt(this.at))) return false;
    this.at++;
    raw.b = this.digits(text, 2);
    if (raw.b < 0 || !isDateSeparator(text.charCodeAt(this.at))) return false;
    this.at++;
    raw.c = this.digits(text, 4);
    if (raw.c < 0) return false;
    i = this.at;
    if (text.charCodeAt(i) === 0x2c /* "," */) i++;
    const afterDate = i;
    i = lineSpaceEnd(text, i);
    if (i === afterDate) return false;
    this.at = i;
    raw.hour = this.digits(text, 2);
    if (raw.hour < 0 || text.charCodeAt(this.at) !== 0x3a /* ":" */) return false;
    this.at++;
    i = this.at;
    if (!isDigit(text.charCodeAt(i)) || !isDigit(text.charCodeAt(i + 1))) return false;
    raw.minute = (text.charCodeAt(i) - 0x30) * 10 + text.charCodeAt(i + 1) - 0x30;
    i += 2;
    raw.second = null;
    if (text.charCodeAt(i) === 0x3a && isDigit(text.charCodeAt(i + 1)) && isDigit(text.charCodeAt(i + 2))) {
      raw.second = (text.charCodeAt(i + 1) - 0x30) * 10 + text.charCodeAt(i + 2) - 0x30;
      i += 3;
    }
    const afterTime = i;
    i = lineSpaceEnd(text, i);
    raw.ampm = null;
    const letter = text.charCodeAt(i) | 0x20; // lower case, for ASCII letters
    if (letter === 0x61 || letter === 0x70) {
      const markEnd = markGroupEnd(text, i + 1);
      if (markEnd < 0) return false;
      raw.ampm = letter === 0x61 ? 'a' : 'p';
      i = markEnd;
    }
    if (this.bracketed) {
      if (text.charCodeAt(i) !== 0x5d /* "]" */) return false;
      this.restStart = lineSpaceEnd(text, i + 1);
      return true;
    }
    // The dash layout wants white space before the "-": after the mark, or after the time when there is none.
    const beforeDash = lineSpaceEnd(text, i);
    if (beforeDash === (raw.ampm === null ? afterTime : i) || text.charCodeAt(beforeDash) !== 0x2d /* "-" */) return false;
    const afterDash = lineSpaceEnd(text, beforeDash + 1);
    if (afterDash === beforeDash + 1) return false;
    this.restStart = afterDash;
    return true;
  }

  /** The number of 1 to `most` digits where the last one ended, or -1 when there are none or more. */
  private digits(text: string, most: number): number {
    let i = this.at;
    let value = 0;
    for (let code = text.charCodeAt(i); isDigit(code); code = text.charCodeAt(++i)) value = value * 10 + code - 0x30;
    const count = i - this.at;
    this.at = i;
    return count === 0 || count > most ? -1 : value;
  }
}

const isDateSeparator = (code: number) => code === 0x2f /* "/" */ || code === 0x2e /* "." */ || code === 0x2d /* "-" */;

/** Where the white space at `at` that stays within the line (`[^\S\n]*`) ends. */
function lineSpaceEnd(text: string, at: number): number {
  let i = at;
  for (let code = text.charCodeAt(i); code !== 0x0a && isWhiteSpace(code); code = text.charCodeAt(++i));
  return i;
}

/** Where the rest of the mark `\.?[^\S\n]?m\.?` after its "a" or "p" at `at` ends, or -1. */
function markGroupEnd(text: string, at: number): number {
  let i = at;
  if (text.charCodeAt(i) === 0x2e) i++;
  const code = text.charCodeAt(i);
  if (code !== 0x0a && isWhiteSpace(code)) i++;
  if ((text.charCodeAt(i) | 0x20) !== 0x6d /* "m" */) return -1;
  i++;
  return text.charCodeAt(i) === 0x2e ? i + 1 : i;
}

// Two-digit forms of 0-99; exports repeat the same few values on every line.
const TWO_DIGITS = Array.from({ length: 100 }, (_, n) => String(n).padStart(2, '0'));
const two = (n: number) => (n < 100 ? TWO_DIGITS[n] : String(n));

const tens = (n: number) => 0x30 + Math.floor(n / 10);
const ones = (n: number) => 0x30 + (n % 10);

/**
 * A timestamp as one flat text. Adding its pieces would make a rope, and a rope has to be flattened the
 * first time it is read: the chat view reads every timestamp when it opens, and flattening 100,000 of
 * them there cost more than its whole walk over the messages. The usual moment, a four-digit year and
 * two-digit fields, is written a character at a time; the rare other ones are joined.
 */
function momentText(h: DateTime): string {
  const { year, month, day, hour, minute, second } = h;
  if (year < 1000 || year > 9999 || month >= 100 || day >= 100) {
    return [year, '-', two(month), '-', two(day), 'T', two(hour), ':', two(minute), ':', two(second)].join('');
  }
  const century = Math.floor(year / 100);
  return String.fromCharCode(
    tens(century), ones(century), tens(year % 100), ones(year),
    0x2d, tens(month), ones(month), 0x2d, tens(day), ones(day),
    0x54, tens(hour), ones(hour), 0x3a, tens(minute), ones(minute), 0x3a, tens(second), ones(second),
  );
}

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
      return this.texts.push(momentText(h)) - 1;
    }
    // Years have at most four digits, so a day's key is a positive 32-bit number, never the empty slot's 0.
    const day = (h.year * 100 + h.month) * 100 + h.day;
    const second = (h.hour * 60 + h.minute) * 60 + h.second;
    const slot = (Math.imul(day, 40_503) + second) & this.slotMask;
    if (this.slotDay[slot] === day && this.slotSecond[slot] === second) return this.slotId[slot];

    const id = this.texts.push(momentText(h)) - 1;
    this.slotDay[slot] = day;
    this.slotSecond[slot] = second;
    this.slotId[slot] = id;
    return id;
  }
}
