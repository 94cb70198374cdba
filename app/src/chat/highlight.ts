// Where a search needle lies in a message's own characters. Search compares folded texts
// (decomposed, diacritics dropped, lower-cased), whose offsets differ from the text's own: "Café"
// folds to "cafe", a decomposed "é" is two code units that fold to one, a Hangul syllable one
// that folds to three. This maps folded offsets back through code point boundaries.
import { foldText } from './folding';

/** A code point boundary of the text and the length of the folded text up to it. */
interface Boundary {
  original: number;
  folded: number;
}

/** Ranges of the text, as [start, end) in UTF-16 code units. */
export type TextRange = readonly [number, number];

function codePointEnds(text: string): number[] {
  const ends: number[] = [];
  let at = 0;
  for (const char of text) {
    at += char.length;
    ends.push(at);
  }
  return ends;
}

/**
 * Boundaries at which the folded text splits cleanly. Folding is usually done code point by
 * code point, and then every boundary is clean; when context changes the result (a final sigma,
 * combining marks that decomposition reorders), only the boundaries whose folded prefix is a
 * prefix of the whole folded text are kept.
 */
function foldedBoundaries(text: string, folded: string): Boundary[] {
  const ends = codePointEnds(text);
  const boundaries: Boundary[] = [{ original: 0, folded: 0 }];
  let built = '';
  let start = 0;
  for (const end of ends) {
    built += foldText(text.slice(start, end));
    boundaries.push({ original: end, folded: built.length });
    start = end;
  }
  if (built === folded) return boundaries;

  const clean: Boundary[] = [{ original: 0, folded: 0 }];
  for (const end of ends) {
    const prefix = foldText(text.slice(0, end));
    if (folded.startsWith(prefix) && prefix.length >= clean[clean.length - 1].folded) {
      clean.push({ original: end, folded: prefix.length });
    }
  }
  const last = clean[clean.length - 1];
  if (last.original !== text.length) clean.push({ original: text.length, folded: folded.length });
  return clean;
}

/**
 * The smallest stretch of the text whose folding covers folded[from, to): it starts after any
 * characters that fold to nothing before the match (marks of the previous letter) and ends after
 * those that follow it (the match's own accents).
 */
function originalRange(boundaries: readonly Boundary[], from: number, to: number): TextRange {
  let start = 0;
  for (const b of boundaries) {
    if (b.folded <= from) start = b.original;
    else break;
  }
  let endFolded = Number.POSITIVE_INFINITY;
  let end = boundaries[boundaries.length - 1].original;
  for (const b of boundaries) {
    if (b.folded < to) continue;
    if (endFolded === Number.POSITIVE_INFINITY) endFolded = b.folded;
    if (b.folded !== endFolded) break;
    end = b.original;
  }
  return [start, end];
}

/** Every place where the folded text contains the needle, as ranges of the original text. */
export function matchRanges(text: string, needle: string): TextRange[] {
  if (needle === '') return [];
  const folded = foldText(text);
  const ranges: TextRange[] = [];
  let boundaries: Boundary[] | null = null;
  for (let at = folded.indexOf(needle); at !== -1; at = folded.indexOf(needle, at + needle.length)) {
    boundaries ??= foldedBoundaries(text, folded);
    ranges.push(originalRange(boundaries, at, at + needle.length));
  }
  return ranges;
}
