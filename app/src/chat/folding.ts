// Folding for search: canonical decomposition, diacritics dropped, lower case. `foldText` folds a
// string; `foldInto` folds a character at a time into a buffer. Folding a long conversation's texts
// with the string methods makes three throw-away copies of every text on the way, which a long chat
// keeps resident until the engine gets round to collecting them; a table of each character's folded
// form makes none. A character whose folding depends on its neighbours leaves its text to `foldText`.

const DIACRITIC = /\p{Diacritic}/gu;

/** Canonical decomposition, diacritics dropped, lower-cased: "Ñandú" and "nandu" fold alike. */
export function foldText(text: string): string {
  return text.normalize('NFD').replace(DIACRITIC, '').toLowerCase();
}

/** The folded form of each code point met so far; null where it depends on the characters around it. */
const known = new Map<number, string | null>();
/** For each code unit of the Basic Multilingual Plane: its folded unit, or one of the values below. */
let single: Int32Array | null = null;
const UNKNOWN = -1;
const DROPPED = -2;
const SEVERAL = -3;
/** A surrogate, or a character whose folding depends on its neighbours. */
const CONTEXTUAL = -4;

/** Combining marks, some of which decomposition puts in order among their neighbours. */
const MARK = /\p{M}/gu;
/** No code unit folds to more than this many, so a buffer with this much room per unit never overflows. */
const MOST_UNITS = 3;
/** A capital sigma lower-cases by what stands around it. */
const CAPITAL_SIGMA = 0x03a3;

/**
 * Whether `mark` has a combining class above 0, by whether decomposition moves it past the marks
 * of the lowest class (1) and of the highest (240). Only such marks are put in order among their
 * neighbours by decomposition; a variation selector or a joiner is not.
 */
function reorders(mark: string): boolean {
  const afterLowest = `${mark}\u0334`;
  const afterHighest = `\u0345${mark}`;
  return afterLowest.normalize('NFD') !== afterLowest || afterHighest.normalize('NFD') !== afterHighest;
}

/** Whether `folded`, one character's folded form, holds a mark that decomposing a whole text could move. */
function holdsReorderedMark(folded: string): boolean {
  for (const [mark] of folded.matchAll(MARK)) if (reorders(mark)) return true;
  return false;
}

function foldedCodePoint(codePoint: number): string | null {
  let folded = known.get(codePoint);
  if (folded === undefined) {
    const written = String.fromCodePoint(codePoint);
    const alone = foldText(written);
    const contextual = codePoint === CAPITAL_SIGMA || holdsReorderedMark(alone) || alone.length > MOST_UNITS * written.length;
    folded = contextual ? null : alone;
    known.set(codePoint, folded);
  }
  return folded;
}

function singleTable(): Int32Array {
  single ??= new Int32Array(0x10000).fill(UNKNOWN);
  return single;
}

function learn(table: Int32Array, unit: number): number {
  if (unit >= 0xd800 && unit <= 0xdfff) return (table[unit] = CONTEXTUAL);
  const folded = foldedCodePoint(unit);
  if (folded === null) return (table[unit] = CONTEXTUAL);
  if (folded.length === 0) return (table[unit] = DROPPED);
  return (table[unit] = folded.length === 1 ? folded.charCodeAt(0) : SEVERAL);
}

/** Room a text needs in the buffer, whatever it folds to. */
export function foldedRoom(text: string): number {
  return text.length * MOST_UNITS;
}

/**
 * Writes the folded form of `text` into `out` from `at`, which has at least `foldedRoom(text)`
 * units free; returns where it ends, or -1 when the text must be folded whole with `foldText`.
 */
export function foldInto(text: string, out: Uint16Array, at: number): number {
  const table = singleTable();
  const length = text.length;
  for (let i = 0; i < length; i++) {
    const unit = text.charCodeAt(i);
    let folded = table[unit];
    if (folded === UNKNOWN) folded = learn(table, unit);
    if (folded >= 0) {
      out[at++] = folded;
      continue;
    }
    if (folded === DROPPED) continue;
    let codePoint = unit;
    if (folded === CONTEXTUAL) {
      // A surrogate pair is folded as its code point; a lone surrogate, like any contextual character, is not.
      const low = unit >= 0xd800 && unit <= 0xdbff && i + 1 < length ? text.charCodeAt(i + 1) : 0;
      if (low < 0xdc00 || low > 0xdfff) return -1;
      codePoint = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
      i++;
    }
    const several = foldedCodePoint(codePoint);
    if (several === null) return -1;
    for (let k = 0; k < several.length; k++) out[at++] = several.charCodeAt(k);
  }
  return at;
}
