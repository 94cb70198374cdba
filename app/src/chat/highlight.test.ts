import { describe, expect, it } from 'vitest';
import { matchRanges } from './highlight';
import { searchNeedle } from './search';

/** The marked stretches of `text` for what a reader would type. */
function marked(text: string, query: string): string[] {
  return matchRanges(text, searchNeedle(query) ?? '').map(([start, end]) => text.slice(start, end));
}

describe('matchRanges', () => {
  it.each([
    ['accented capital found by a plain query', 'Vamos al Café Central', 'cafe', ['Café']],
    ['plain text found by an accented query', 'me encanta ese cafe', 'CAFÉ', ['cafe']],
    ['every occurrence, in order', 'café, cafe y CAFÉ', 'cafe', ['café', 'cafe', 'CAFÉ']],
    ['ñ inside a word', 'Nos vemos mañana', 'nan', ['ñan']],
    ['ñ and capital Ñ alike', 'Ñandú y ñandu', 'ñandu', ['Ñandú', 'ñandu']],
    ['nothing when absent', 'hola', 'adios', []],
    ['emoji outside the BMP', 'te quiero 🌙🌙 mucho', '🌙', ['🌙', '🌙']],
  ])('%s', (_case, text, query, expected) => {
    expect(marked(text, query)).toEqual(expected);
  });

  it('keeps a decomposed accent (two code units folding to one) with its letter', () => {
    const text = 'un cafe\u0301 con leche';
    expect(matchRanges(text, 'cafe')).toEqual([[3, 8]]);
    expect(marked(text, 'cafe con')).toEqual(['cafe\u0301 con']);
  });

  it('leaves the previous letter\u2019s marks out of a match that starts after them', () => {
    // "á" decomposed, then "e": the mark of "e" must not swallow the acute of "a".
    expect(matchRanges('a\u0301e', 'e')).toEqual([[2, 3]]);
    expect(matchRanges('a\u0301e', 'a')).toEqual([[0, 2]]);
  });

  it('maps through characters that fold to more code units than they have', () => {
    // A Hangul syllable decomposes into three jamo; the match is the whole syllable.
    expect(marked('한국어 공부', '국어')).toEqual(['국어']);
    expect(matchRanges('한국어 공부', '국어'.normalize('NFD'))).toEqual([[1, 3]]);
  });

  it('maps through characters that fold to nothing', () => {
    // The spacing diaeresis is a diacritic of its own and disappears when folded.
    expect(marked('x¨yz', 'xy')).toEqual(['x¨y']);
    expect(matchRanges('İstanbul', 'ist')).toEqual([[0, 3]]);
  });

  it('still covers the match when folding depends on context (Greek final sigma)', () => {
    const text = 'ΟΔΟΣ ΟΣΑ';
    const [range] = matchRanges(text, searchNeedle('οσα')!);
    expect(text.slice(...range)).toBe('ΟΣΑ');
    const [inner] = matchRanges(text, searchNeedle('δος')!);
    expect(text.slice(...inner)).toBe('ΔΟΣ');
  });

  it('never cuts a surrogate pair', () => {
    // Deseret capital and small letters: each one code point of two code units.
    expect(matchRanges('a\u{10400}b', '\u{10428}')).toEqual([[1, 3]]);
  });

  it('finds nothing for an empty needle', () => {
    expect(matchRanges('abc', '')).toEqual([]);
  });
});
