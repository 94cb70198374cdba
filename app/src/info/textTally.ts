// The words and emoji of a conversation's texts.
//
// Words are runs of letters and digits with their combining marks, apostrophes inside; emoji are
// stretches of emoji material, split into graphemes. Nothing of either reaches across a space or
// a line break, so the texts are cut into the stretches between those (tokens: "hola,", "😂",
// "jajaja") and each different token is read carefully only the first time it is met: a
// conversation holds millions of tokens and some thousands of different ones. Every later time
// costs one loop over its units, keeping the last eight of them in four numbers, and a look-up
// that tells a short token by those numbers and checks a longer one unit for unit.
// Everything that does not depend on each occurrence is done once per spelling when the figures
// are asked for: folding case and accents, leaving out the little words, splitting emoji into
// graphemes.
import { foldText } from '../chat/folding';
import { grown } from '../growing';
import { SpanTable } from './spanTable';
import { STOP_WORDS } from './stopWords';
import { TokenTable } from './tokenTable';

export interface Ranked {
  key: string;
  count: number;
}

/** What each UTF-16 unit is to the scan, as flags; 0 until the unit is first met. SEEN alone: nothing but a separator. */
const SEEN = 1;
/** A letter or digit: starts or continues a word. */
const LETTER = 2;
/** A combining mark: continues a word. */
const MARK = 4;
const APOSTROPHE = 8;
/** Emoji material of one unit: a pictograph of the Basic Multilingual Plane, a joiner, a variation selector, a keycap mark. */
const EMOJI = 16;
/** The first half of a character of the emoji planes: U+1F000–U+1FAFF and the tags U+E0020–U+E007F. */
const EMOJI_PAIR = 32;
/** A digit, "#" or "*": emoji material when a keycap mark follows. */
const KEYCAP_BASE = 64;
const PLAIN_LETTER = SEEN | LETTER;

const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;
const COMBINING = /[\p{Mn}\p{Mc}]/u;
const PICTOGRAPH = /\p{Extended_Pictographic}/u;
const classes = new Uint8Array(0x10000);

function classify(unit: number): number {
  let kind = SEEN;
  const char = String.fromCharCode(unit);
  if (unit === 0x27 || unit === 0x2019) kind |= APOSTROPHE;
  else if (unit >= 0xd800 && unit <= 0xdfff) {
    if (unit === 0xd83c || unit === 0xd83d || unit === 0xd83e || unit === 0xdb40) kind |= EMOJI_PAIR;
  } else if (unit === 0x200d || unit === 0xfe0f || unit === 0x20e3) kind |= EMOJI;
  // The other variation selectors dress characters, not words.
  else if (unit < 0xfe00 || unit > 0xfe0e) {
    if (LETTER_OR_DIGIT.test(char)) kind |= LETTER;
    else if (COMBINING.test(char)) kind |= MARK;
    if (unit >= 0xa9 && PICTOGRAPH.test(char)) kind |= EMOJI;
  }
  if ((unit >= 0x30 && unit <= 0x39) || unit === 0x23 || unit === 0x2a) kind |= KEYCAP_BASE;
  classes[unit] = kind;
  return kind;
}

const classOf = (unit: number): number => classes[unit] || classify(unit);

/** A grapheme that shows as an emoji: an emoji-style character, a flag letter, a pictograph asking for emoji style, or a keycap. */
const EMOJI_GRAPHEME = /\p{Emoji_Presentation}|\p{Regional_Indicator}|\p{Extended_Pictographic}\uFE0F|\u20E3/u;
const LINK = /https?:\/\/\S+/g;
const DIGITS_ONLY = /^\p{N}+$/u;

/**
 * Longer tokens (a link, a text in a script written without spaces) are read carefully each
 * time, not kept: they seldom come twice, and the table of tokens stays small.
 */
const LONGEST_KEPT = 24;

export class TextTally {
  private readonly words = new SpanTable();
  private readonly emojiRuns = new SpanTable();
  /** Each different token met; how often it was is how often its words and emoji were. */
  private readonly tokens = new TokenTable();
  /** By token number: how many words it holds, and where its list of spellings in `parts` ends. */
  private tokenWords = new Int32Array(256);
  private partsEnd = new Int32Array(256);
  /** The spellings each token holds, token after token: a word's number, or ~ an emoji run's number. */
  private parts = new Int32Array(1024);
  private partCount = 0;
  /** Whether the careful reading notes its spellings in `parts` (for a token it keeps). */
  private noting = false;
  /** The totals by spelling, once asked for and until more text comes. */
  private counted: [Int32Array, Int32Array] | null = null;
  /** Where the stretch of emoji material being read began, or -1, and its hash so far. */
  private runStart = -1;
  private runHash = 0;
  /**
   * Where "http" is next found in the text being read, from where it was looked for: the tokens
   * of texts that travel one after another are searched once, not each to the end of all of them.
   */
  private httpSource = '';
  private httpFrom = 0;
  private nextHttp = -1;

  /**
   * Counts the words and emoji of the text from `from` to `to` of `source` (a text, or texts one
   * after another) and returns how many words it has. Words inside links do not count.
   */
  add(source: string, from: number, to: number): number {
    this.counted = null;
    let words = 0;
    let start = from;
    // The token's last eight units, two to a number, as the table of tokens takes them.
    let low = 0;
    let middle = 0;
    let high = 0;
    let top = 0;
    for (let i = from; i < to; i++) {
      const unit = source.charCodeAt(i);
      if (unit <= 0x20 && (unit === 0x20 || unit === 0x0a)) {
        if (i > start) words += this.token(source, start, i, low, middle, high, top);
        low = middle = high = top = 0;
        start = i + 1;
      } else {
        top = (top << 16) | (high >>> 16);
        high = (high << 16) | (middle >>> 16);
        middle = (middle << 16) | (low >>> 16);
        low = (low << 16) | unit;
      }
    }
    if (to > start) words += this.token(source, start, to, low, middle, high, top);
    return words;
  }

  /** Counts the token of `text` from `start` to `end`, whose last units are as `add` keeps them; returns how many words it holds. */
  private token(text: string, start: number, end: number, low: number, middle: number, high: number, top: number): number {
    const token = this.tokens.quick(low, middle, high, top, end - start);
    return token >= 0 ? this.tokenWords[token] : this.lookUp(text, start, end, low, middle, high, top);
  }

  /**
   * Counts a token `quick` did not find: a long one, one further on in the table, a new one, or
   * one the full table cannot keep.
   */
  private lookUp(text: string, start: number, end: number, low: number, middle: number, high: number, top: number): number {
    if (end - start > LONGEST_KEPT) return this.read(text, start, end, false);
    const known = this.tokens.tokens;
    const token = this.tokens.count(text, start, end, low, middle, high, top);
    if (token < 0) return this.read(text, start, end, false);
    if (token < known) return this.tokenWords[token];
    if (token === this.tokenWords.length) {
      this.tokenWords = grown(this.tokenWords);
      this.partsEnd = grown(this.partsEnd);
    }
    const words = this.read(text, start, end, true);
    this.tokenWords[token] = words;
    this.partsEnd[token] = this.partCount;
    return words;
  }

  /** Reads the text from `from` to `to` carefully, links apart; returns how many words it has. */
  private read(source: string, from: number, to: number, noting: boolean): number {
    this.noting = noting;
    this.runStart = -1;
    let words = 0;
    if (source !== this.httpSource || from < this.httpFrom || (this.nextHttp >= 0 && this.nextHttp < from)) {
      this.httpSource = source;
      this.httpFrom = from;
      this.nextHttp = source.indexOf('http', from);
    }
    if (this.nextHttp < 0 || this.nextHttp >= to) {
      words = this.scan(source, from, to, true);
    } else {
      let at = from;
      LINK.lastIndex = from;
      for (let link = LINK.exec(source); link && link.index < to; link = LINK.exec(source)) {
        const end = Math.min(LINK.lastIndex, to);
        words += this.scan(source, at, link.index, true);
        this.scan(source, link.index, end, false);
        at = end;
      }
      words += this.scan(source, at, to, true);
    }
    if (this.runStart >= 0) this.countRun(source, this.runStart, to, this.runHash);
    return words;
  }

  private countWord(text: string, start: number, end: number, hash: number): void {
    const spelling = this.words.count(text, start, end, hash);
    if (this.noting) this.note(spelling);
  }

  private countRun(text: string, start: number, end: number, hash: number): void {
    const spelling = this.emojiRuns.count(text, start, end, hash);
    if (this.noting) this.note(~spelling);
  }

  private note(part: number): void {
    if (this.partCount === this.parts.length) this.parts = grown(this.parts);
    this.parts[this.partCount++] = part;
  }

  /** Counts the stretches of emoji material from `from` to `to`, and the words too when `withWords`; returns how many words. */
  private scan(text: string, from: number, to: number, withWords: boolean): number {
    let words = 0;
    let start = -1;
    let hash = 0;
    let run = this.runStart;
    let runHash = this.runHash;
    let i = from;
    while (i < to) {
      const unit = text.charCodeAt(i);
      const kind = classes[unit] || classify(unit);
      if (kind === PLAIN_LETTER && withWords) {
        if (start < 0) {
          start = i;
          hash = 0;
        }
        if (run >= 0) {
          this.countRun(text, run, i, runHash);
          run = -1;
        }
        hash = (Math.imul(hash, 31) + unit) | 0;
        // The rest of a stretch of plain letters, the bulk of any text, in a loop of its own.
        for (i++; i < to; i++) {
          const next = text.charCodeAt(i);
          if ((classes[next] || classify(next)) !== PLAIN_LETTER) break;
          hash = (Math.imul(hash, 31) + next) | 0;
        }
        continue;
      }
      if (kind === SEEN) {
        // A space or a punctuation mark: it ends a word or a stretch of emoji, and that is all.
        if (start >= 0 && withWords) {
          words++;
          this.countWord(text, start, i, hash);
          start = -1;
        }
        if (run >= 0) {
          this.countRun(text, run, i, runHash);
          run = -1;
        }
        i++;
        continue;
      }
      if (withWords) {
        if ((kind & LETTER) !== 0 || (start >= 0 && ((kind & MARK) !== 0
          || ((kind & APOSTROPHE) !== 0 && i + 1 < to && (classOf(text.charCodeAt(i + 1)) & LETTER) !== 0)))) {
          if (start < 0) {
            start = i;
            hash = 0;
          }
          hash = (Math.imul(hash, 31) + unit) | 0;
        } else if (start >= 0) {
          // A lone digit dressed as a keycap is an emoji, not a word.
          if (!(i - start === 1 && (unit === 0xfe0f || unit === 0x20e3))) {
            words++;
            this.countWord(text, start, i, hash);
          }
          start = -1;
        }
      }
      if ((kind & (EMOJI | EMOJI_PAIR)) !== 0) {
        if (run < 0) {
          run = i;
          runHash = 0;
          if (i > from && keycap(text, i, unit)) {
            run = i - 1;
            runHash = text.charCodeAt(i - 1);
          }
        }
        runHash = (Math.imul(runHash, 31) + unit) | 0;
        // The second half of a pair belongs to its first.
        if ((kind & EMOJI_PAIR) !== 0 && i + 1 < to && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
          i++;
          runHash = (Math.imul(runHash, 31) + text.charCodeAt(i)) | 0;
        }
      } else if (run >= 0) {
        this.countRun(text, run, i, runHash);
        run = -1;
      }
      i++;
    }
    this.runStart = run;
    this.runHash = runHash;
    if (start >= 0) {
      words++;
      this.countWord(text, start, to, hash);
    }
    return words;
  }

  /** The `limit` most used emoji, each a whole grapheme. */
  topEmoji(limit: number): Ranked[] {
    const graphemes = new Intl.Segmenter('und', { granularity: 'grapheme' });
    const counts = new Map<string, number>();
    const runs = this.totals()[1];
    this.emojiRuns.forEach((run, _, spelling) => {
      for (const { segment } of graphemes.segment(run)) {
        if (EMOJI_GRAPHEME.test(segment)) counts.set(segment, (counts.get(segment) ?? 0) + runs[spelling]);
      }
    });
    return top(counts, limit);
  }

  /**
   * The `limit` most used words, compared folded (no case, no accents), little words and numbers
   * left out. Each is shown as first written with something the fold takes away (an accent), or
   * else folded.
   */
  topWords(limit: number): Ranked[] {
    const counts = new Map<string, number>();
    const shown = new Map<string, string>();
    const words = this.totals()[0];
    this.words.forEach((written, _, spelling) => {
      const key = foldText(written).replace(/’/g, "'");
      if (key.length < 2 || STOP_WORDS.has(key) || DIGITS_ONLY.test(key)) return;
      counts.set(key, (counts.get(key) ?? 0) + words[spelling]);
      const lower = written.toLowerCase();
      const before = shown.get(key);
      if (before === undefined || (before === key && lower !== key)) shown.set(key, lower);
    });
    return top(counts, limit).map(({ key, count }) => ({ key: shown.get(key) ?? key, count }));
  }

  /**
   * How often each word and each emoji run was met, by spelling: counted when met in a token
   * read carefully, plus once for every later time a kept token holding it came again.
   */
  private totals(): [Int32Array, Int32Array] {
    this.counted ??= this.countTotals();
    return this.counted;
  }

  private countTotals(): [Int32Array, Int32Array] {
    const words = new Int32Array(this.words.size);
    const runs = new Int32Array(this.emojiRuns.size);
    for (let spelling = 0; spelling < words.length; spelling++) words[spelling] = this.words.countOf(spelling);
    for (let spelling = 0; spelling < runs.length; spelling++) runs[spelling] = this.emojiRuns.countOf(spelling);
    let part = 0;
    for (let token = 0; token < this.tokens.tokens; token++) {
      const again = this.tokens.countOf(token) - 1;
      for (const end = this.partsEnd[token]; part < end; part++) {
        const spelling = this.parts[part];
        if (spelling >= 0) words[spelling] += again;
        else runs[~spelling] += again;
      }
    }
    return [words, runs];
  }
}

/** Whether the keycap mark (or the variation selector of one) at `i` dresses the digit, "#" or "*" before it. */
function keycap(text: string, i: number, unit: number): boolean {
  if (unit !== 0x20e3 && !(unit === 0xfe0f && text.charCodeAt(i + 1) === 0x20e3)) return false;
  return (classOf(text.charCodeAt(i - 1)) & KEYCAP_BASE) !== 0;
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** The `limit` largest counts, ties in text order so that the result never depends on input order. */
function top(counts: ReadonlyMap<string, number>, limit: number): Ranked[] {
  return [...counts.entries()]
    .sort(([a, x], [b, y]) => y - x || compareText(a, b))
    .slice(0, limit)
    .map(([key, count]) => ({ key, count }));
}
