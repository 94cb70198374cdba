// The figures of a conversation's insights, in one pass over its messages: totals, per-sender
// figures, messages per month, activity by weekday and hour, and the most used emoji and words.
// Pure and free of the DOM, so it runs alike in a worker, in slices on the page and in tests.
// Timestamps are the messages' own wall-clock times, read digit by digit and never shifted.
import { median } from 'd3-array';
import type { Message } from '../records';
import { foldText } from '../chat/search';
import { STOP_WORDS } from './stopWords';

/** What the insights read of a message; a worker is sent only these fields. */
export type InsightMessage = Pick<Message, 'ts' | 'sender' | 'kind' | 'text'> & { attachment?: unknown };

export interface SenderInsight {
  name: string;
  messages: number;
  /** Share of all counted messages, from 0 to 1. */
  share: number;
  words: number;
  media: number;
  /** Median time this sender took to answer someone else, in seconds; null when never within 12 hours. */
  medianReplySeconds: number | null;
}

export interface Ranked {
  key: string;
  count: number;
}

export interface MonthCount {
  /** "YYYY-MM". */
  month: string;
  count: number;
}

export interface Streak {
  days: number;
  /** Day keys of the run's first and last day; null when there is no day at all. */
  from: string | null;
  to: string | null;
}

export interface Insights {
  /** Messages, system notices excluded. */
  messages: number;
  /** Messages that carry an attachment, left-out ones included: they were sent. */
  media: number;
  /** Days with at least one message. */
  days: number;
  firstDay: string | null;
  lastDay: string | null;
  longestStreak: Streak;
  /** Most messages first. */
  senders: SenderInsight[];
  /** Every calendar month from the first to the last, empty ones as 0. */
  months: MonthCount[];
  /** Messages by weekday (0 = Monday) and hour: index weekday × 24 + hour. */
  hours: number[];
  /** The ten most used emoji, each a whole grapheme. */
  emoji: Ranked[];
  /** The twenty most used words, folded, with their most telling spelling as `key`. */
  words: Ranked[];
}

export const TOP_EMOJI = 10;
export const TOP_WORDS = 20;
/** Answers slower than this are not replies but new conversations. */
export const REPLY_LIMIT_SECONDS = 12 * 3600;

const DAY_SECONDS = 86_400;
const MS_PER_DAY = 86_400_000;

/** The value of `count` decimal digits at `at`, or -1 when one of them is not a digit. */
function digitsAt(text: string, at: number, count: number): number {
  let value = 0;
  for (let i = at; i < at + count; i++) {
    const digit = text.charCodeAt(i) - 48;
    if (digit < 0 || digit > 9) return -1;
    value = value * 10 + digit;
  }
  return value;
}

/** Days since 1970-01-01 of a timestamp's date, or NaN when the date is not a date. */
function dayNumberOf(ts: string): number {
  const year = digitsAt(ts, 0, 4);
  const month = digitsAt(ts, 5, 2);
  const day = digitsAt(ts, 8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return Number.NaN;
  return Date.UTC(year, month - 1, day) / MS_PER_DAY;
}

function dayKeyOf(dayNumber: number): string {
  return new Date(dayNumber * MS_PER_DAY).toISOString().slice(0, 10);
}

function monthKeyOf(monthIndex: number): string {
  const year = Math.floor(monthIndex / 12);
  return `${String(year).padStart(4, '0')}-${String((monthIndex % 12) + 1).padStart(2, '0')}`;
}

/** Candidates for an emoji: the symbol blocks and the surrogates of the pictograph planes. */
const EMOJI_HINT = /[\u00a9\u00ae\u203c-\u3299\ud83c-\ud83e]/;
/** Pictographs of the Basic Multilingual Plane (the other planes' emoji are told by their surrogates). */
const PICTOGRAPH = /\p{Extended_Pictographic}/u;
/** Whether each BMP unit is emoji material: 0 not looked at yet, 1 yes, 2 no. */
const bmpMaterial = new Uint8Array(0x10000);
/** A grapheme that shows as an emoji: an emoji-style character, a flag letter, a pictograph asking for emoji style, or a keycap. */
const EMOJI_GRAPHEME = /\p{Emoji_Presentation}|\p{Regional_Indicator}|\p{Extended_Pictographic}\uFE0F|\u20E3/u;
const LINK = /https?:\/\/\S+/g;
const DIGITS_ONLY = /^\p{N}+$/u;

/** Character classes for the word scanner, filled in lazily per UTF-16 unit. */
const UNSEEN = 0;
const OTHER = 1;
/** A letter or digit: starts or continues a word. */
const LETTER = 2;
/** A combining mark: continues a word. */
const MARK = 3;
const APOSTROPHE = 4;
const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;
const COMBINING = /[\p{Mn}\p{Mc}]/u;
const classes = new Uint8Array(0x10000);

function classOf(unit: number): number {
  let found = classes[unit];
  if (found !== UNSEEN) return found;
  const char = String.fromCharCode(unit);
  if (unit === 0x27 || unit === 0x2019) found = APOSTROPHE;
  // Variation selectors and the keycap mark dress emoji, not words; surrogates are left to the emoji count.
  else if ((unit >= 0xfe00 && unit <= 0xfe0f) || unit === 0x20e3 || (unit >= 0xd800 && unit <= 0xdfff)) found = OTHER;
  else if (LETTER_OR_DIGIT.test(char)) found = LETTER;
  else if (COMBINING.test(char)) found = MARK;
  else found = OTHER;
  classes[unit] = found;
  return found;
}

/** A word as written, met before: the index of the folded word it counts for, or -1 when it counts for none. */
interface Spelling {
  text: string;
  word: number;
  /** Another spelling with the same hash. */
  next: Spelling | undefined;
}

/**
 * How many UTF-16 units of emoji material start at `i`: a pictograph (every character of the
 * emoji planes, tags included), a joiner, a variation selector, a keycap mark, or a keycap's
 * digit, "#" or "*"; 0 for anything else.
 */
function emojiMaterialAt(text: string, i: number): number {
  const unit = text.charCodeAt(i);
  if (unit >= 0xd800 && unit <= 0xdbff) {
    // U+1F000–U+1FAFF (pictographs, flags, skin tones) and U+E0020–U+E007F (tags of subdivision flags).
    return unit === 0xd83c || unit === 0xd83d || unit === 0xd83e || unit === 0xdb40 ? 2 : 0;
  }
  if (unit === 0x200d || unit === 0xfe0f || unit === 0x20e3) return 1;
  if ((unit >= 0x30 && unit <= 0x39) || unit === 0x23 || unit === 0x2a) {
    const next = text.charCodeAt(i + 1);
    return next === 0x20e3 || (next === 0xfe0f && text.charCodeAt(i + 2) === 0x20e3) ? 1 : 0;
  }
  if (unit < 0xa9) return 0;
  let material = bmpMaterial[unit];
  if (material === 0) bmpMaterial[unit] = material = PICTOGRAPH.test(String.fromCharCode(unit)) ? 1 : 2;
  return material === 1 ? 1 : 0;
}

interface SenderTally {
  messages: number;
  words: number;
  media: number;
  replies: number[];
}

let graphemes: Intl.Segmenter | undefined;

/** Adds messages one slice at a time and gives the figures of everything added so far. */
export class InsightTally {
  private messages = 0;
  private media = 0;
  private readonly dayNumbers = new Set<number>();
  private firstDay = Number.POSITIVE_INFINITY;
  private lastDay = Number.NEGATIVE_INFINITY;
  private readonly months = new Map<number, number>();
  private readonly hours = new Array<number>(7 * 24).fill(0);
  private readonly senders = new Map<string, SenderTally>();
  private readonly emoji = new Map<string, number>();
  /** Each folded word counted, by its index. */
  private readonly wordKeys: string[] = [];
  private readonly wordCounts: number[] = [];
  private readonly wordIndex = new Map<string, number>();
  /** The spelling shown for each folded word: an accented one is preferred to the bare fold. */
  private readonly spellings: string[] = [];
  /** Every spelling met, by a hash of its characters, with what it counts as. */
  private readonly spellingTable = new Map<number, Spelling>();
  /** Emoji graphemes of each stretch of emoji material met. */
  private readonly emojiRuns = new Map<string, string[]>();
  private previousSender: string | null = null;
  private previousSeconds = Number.NaN;
  /** The date part of the last timestamp read, and what it gave. */
  private lastDate = '';
  private lastDayNumber = Number.NaN;

  add(messages: readonly InsightMessage[]): void {
    let lastName: string | null = null;
    let sender: SenderTally | undefined;
    for (const msg of messages) {
      if (msg.kind === 'system') continue;
      this.messages++;
      const name = msg.sender ?? '';
      // Runs of messages from one sender are the rule: look the sender up only when it changes.
      if (name !== lastName || !sender) {
        lastName = name;
        sender = this.senders.get(name);
        if (!sender) this.senders.set(name, (sender = { messages: 0, words: 0, media: 0, replies: [] }));
      }
      sender.messages++;
      if (msg.attachment) {
        this.media++;
        sender.media++;
      }
      if (msg.text) sender.words += this.addText(msg.text);
      this.addMoment(msg.ts, name, sender);
    }
  }

  private addMoment(ts: string, name: string, sender: SenderTally): void {
    let dayNumber = this.lastDayNumber;
    if (!ts.startsWith(this.lastDate) || this.lastDate === '') {
      this.lastDate = ts.slice(0, 10);
      dayNumber = this.lastDayNumber = dayNumberOf(ts);
      if (!Number.isNaN(dayNumber)) {
        this.dayNumbers.add(dayNumber);
        if (dayNumber < this.firstDay) this.firstDay = dayNumber;
        if (dayNumber > this.lastDay) this.lastDay = dayNumber;
      }
    }
    if (Number.isNaN(dayNumber)) return;
    const monthIndex = digitsAt(ts, 0, 4) * 12 + digitsAt(ts, 5, 2) - 1;
    this.months.set(monthIndex, (this.months.get(monthIndex) ?? 0) + 1);
    const hour = digitsAt(ts, 11, 2);
    const minute = digitsAt(ts, 14, 2);
    const second = digitsAt(ts, 17, 2);
    if (hour < 0 || hour > 23 || minute < 0 || second < 0) return;
    const weekday = (((dayNumber + 3) % 7) + 7) % 7;
    this.hours[weekday * 24 + hour]++;
    const seconds = dayNumber * DAY_SECONDS + hour * 3600 + minute * 60 + second;
    if (this.previousSender !== null && this.previousSender !== name) {
      const gap = seconds - this.previousSeconds;
      if (gap >= 0 && gap <= REPLY_LIMIT_SECONDS) sender.replies.push(gap);
    }
    this.previousSender = name;
    this.previousSeconds = seconds;
  }

  /** Counts the text's emoji and words; returns how many words it has. */
  private addText(text: string): number {
    const hint = EMOJI_HINT.exec(text);
    if (hint) this.addEmoji(text, hint.index);
    return this.addWords(text.includes('http') ? text.replace(LINK, ' ') : text);
  }

  /**
   * Splits each stretch of emoji material into graphemes. Stretches repeat endlessly in a chat
   * ("😂😂", "❤️"), so each is segmented once; segmenting whole texts would cost far more.
   */
  private addEmoji(text: string, from: number): void {
    const length = text.length;
    let start = -1;
    for (let i = from; i <= length; i++) {
      const size = i < length ? emojiMaterialAt(text, i) : 0;
      if (size > 0) {
        if (start < 0) start = i;
        i += size - 1;
      } else if (start >= 0) {
        this.addEmojiRun(text.slice(start, i));
        start = -1;
      }
    }
  }

  private addEmojiRun(run: string): void {
    let found = this.emojiRuns.get(run);
    if (!found) {
      graphemes ??= new Intl.Segmenter('und', { granularity: 'grapheme' });
      found = [...graphemes.segment(run)].map(({ segment }) => segment).filter((g) => EMOJI_GRAPHEME.test(g));
      this.emojiRuns.set(run, found);
    }
    for (const emoji of found) this.emoji.set(emoji, (this.emoji.get(emoji) ?? 0) + 1);
  }

  /**
   * Counts words: runs of letters and digits with their combining marks, apostrophes inside. A
   * scan over character classes that hashes each word as it goes, so that a word met before is
   * found without making a string of it: a conversation holds millions of words and a few
   * thousand different ones.
   */
  private addWords(text: string): number {
    let count = 0;
    let start = -1;
    let hash = 0;
    const length = text.length;
    for (let i = 0; i <= length; i++) {
      const unit = i < length ? text.charCodeAt(i) : 0x20;
      const kind = classOf(unit);
      if (kind === LETTER || (kind === MARK && start >= 0)
        || (kind === APOSTROPHE && start >= 0 && i + 1 < length && classOf(text.charCodeAt(i + 1)) === LETTER)) {
        if (start < 0) {
          start = i;
          hash = 0;
        }
        hash = (Math.imul(hash, 31) + unit) | 0;
      } else if (start >= 0) {
        // A lone digit dressed as a keycap is an emoji.
        if (!(i - start === 1 && (unit === 0xfe0f || unit === 0x20e3))) {
          count++;
          // Kept to 30 bits: small integers are map keys without an allocation of their own.
          const word = this.spellingAt(text, start, i, hash & 0x3fffffff).word;
          if (word >= 0) this.wordCounts[word]++;
        }
        start = -1;
      }
    }
    return count;
  }

  private spellingAt(text: string, start: number, end: number, hash: number): Spelling {
    const first = this.spellingTable.get(hash);
    for (let known = first; known; known = known.next) {
      if (known.text.length === end - start && text.startsWith(known.text, start)) return known;
    }
    const spelling = text.slice(start, end);
    const met: Spelling = { text: spelling, word: this.wordOf(spelling), next: first };
    this.spellingTable.set(hash, met);
    return met;
  }

  /** The index of the folded word a new spelling counts for, or -1 for a little word or a number. */
  private wordOf(spelling: string): number {
    const key = foldText(spelling).replace(/’/g, "'");
    if (key.length < 2 || STOP_WORDS.has(key) || DIGITS_ONLY.test(key)) return -1;
    const shown = spelling.toLowerCase();
    let word = this.wordIndex.get(key);
    if (word === undefined) {
      word = this.wordKeys.length;
      this.wordIndex.set(key, word);
      this.wordKeys.push(key);
      this.wordCounts.push(0);
      this.spellings.push(shown);
    } else if (this.spellings[word] === key && shown !== key) {
      this.spellings[word] = shown;
    }
    return word;
  }

  result(): Insights {
    const senders = [...this.senders.entries()]
      .map(([name, tally]): SenderInsight => ({
        name,
        messages: tally.messages,
        share: this.messages > 0 ? tally.messages / this.messages : 0,
        words: tally.words,
        media: tally.media,
        medianReplySeconds: median(tally.replies) ?? null,
      }))
      .sort((a, b) => b.messages - a.messages || compareText(a.name, b.name));
    const hasDays = this.dayNumbers.size > 0;
    return {
      messages: this.messages,
      media: this.media,
      days: this.dayNumbers.size,
      firstDay: hasDays ? dayKeyOf(this.firstDay) : null,
      lastDay: hasDays ? dayKeyOf(this.lastDay) : null,
      longestStreak: longestRun(this.dayNumbers),
      senders,
      months: monthSeries(this.months),
      hours: [...this.hours],
      emoji: top(this.emoji, TOP_EMOJI),
      words: top(new Map(this.wordKeys.map((key, i) => [key, this.wordCounts[i]])), TOP_WORDS)
        .map(({ key, count }) => ({ key: this.spellings[this.wordIndex.get(key) ?? -1] ?? key, count })),
    };
  }
}

/** Every figure of `messages` at once. */
export function computeInsights(messages: readonly InsightMessage[]): Insights {
  const tally = new InsightTally();
  tally.add(messages);
  return tally.result();
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** The `limit` largest counts, ties in text order so that the result never depends on input order. */
function top(counts: Map<string, number>, limit: number): Ranked[] {
  return [...counts.entries()]
    .sort(([a, x], [b, y]) => y - x || compareText(a, b))
    .slice(0, limit)
    .map(([key, count]) => ({ key, count }));
}

function longestRun(dayNumbers: ReadonlySet<number>): Streak {
  const days = [...dayNumbers].sort((a, b) => a - b);
  if (days.length === 0) return { days: 0, from: null, to: null };
  let bestStart = 0;
  let bestLength = 1;
  let start = 0;
  for (let i = 1; i <= days.length; i++) {
    if (i < days.length && days[i] === days[i - 1] + 1) continue;
    if (i - start > bestLength) {
      bestLength = i - start;
      bestStart = start;
    }
    start = i;
  }
  return { days: bestLength, from: dayKeyOf(days[bestStart]), to: dayKeyOf(days[bestStart + bestLength - 1]) };
}

function monthSeries(months: ReadonlyMap<number, number>): MonthCount[] {
  if (months.size === 0) return [];
  let first = Number.POSITIVE_INFINITY;
  let last = Number.NEGATIVE_INFINITY;
  for (const index of months.keys()) {
    if (index < first) first = index;
    if (index > last) last = index;
  }
  const series: MonthCount[] = [];
  for (let index = first; index <= last; index++) series.push({ month: monthKeyOf(index), count: months.get(index) ?? 0 });
  return series;
}
