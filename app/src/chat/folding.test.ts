import { describe, expect, it } from 'vitest';
import { foldedRoom, foldInto, foldText } from './folding';

describe('folding', () => {
  it.each([
    ['Canción', 'cancion'],
    ['CANCIÓN', 'cancion'],
    ['cancio\u0301n', 'cancion'],
    ['Ñandú', 'nandu'],
    ['Straße', 'straße'],
    ['😀 Hola', '😀 hola'],
    ['a^b`c', 'abc'],
    ['HOLA Qué', 'hola que'],
  ])('%s folds to %s', (text, folded) => expect(foldText(text)).toBe(folded));
});

describe('folding a character at a time', () => {
  const folded = (text: string): string | null => {
    const out = new Uint16Array(foldedRoom(text) + 4).fill(0x2a);
    const end = foldInto(text, out, 2);
    if (end < 0) return null;
    expect(out[0]).toBe(0x2a);
    expect(out[end]).toBe(0x2a);
    return String.fromCharCode(...out.subarray(2, end));
  };

  it.each([
    'Canción', 'cancio\u0301n', 'ÑANDÚ', 'Straße', '😀 Hola 😍🙈', 'a^b`c', 'İstanbul', '한국어 텍스트', 'ǅemal', 'Ǆ',
    'ΐ', '\u0344', '\ufeffmitten', 'x\uffffy', 'ﬁ', '𐐀𐐨', '\u1e9e', 'ǰ', '', 'te quiero ❤️', '👨\u200d👩\u200d👧', 'a\ufe0e\u0301',
  ])('%j folds as the whole text does', (text) => expect(folded(text)).toBe(foldText(text)));

  it.each([
    ['a final sigma', 'ΟΔΟΣ'],
    ['a mark that is not a diacritic', 'a\u0e38\u0301'],
    ['a lone high surrogate', 'x\ud83d'],
    ['a lone low surrogate', '\ude00x'],
    ['a surrogate at the end', '\ud83d'],
    ['a symbol that decomposes into a mark', '\u{1d15e}'],
  ])('leaves a text with %s to the whole-text folding', (_, text) => expect(folded(text)).toBeNull());

  it('folds random texts of tricky characters as the whole-text folding does, or declines', () => {
    const pool = ['a', 'Z', 'é', 'E\u0301', '\u0323', 'ñ', 'Σ', 'σ', 'ς', 'İ', 'ß', '😀', '\ud83d', '\ude00', ' ', '\u0345',
      '가', 'ᄀ', '\u1161', 'ǅ', '^', '\u00a8', 'Ω', '\u2126', 'K', '\u212a', '\u0130', '\uffff', '\u{1d15e}', 'ﬀ', '\u0e38', '\u0e48', '\u0f71', '\u0f72', '\ufe0f', '\u200d', '\u20dd', '\u0334', '\u0345'];
    let seed = 7;
    const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    let declined = 0;
    for (let round = 0; round < 3000; round++) {
      let text = '';
      for (let n = Math.floor(random() * 8); n > 0; n--) text += pool[Math.floor(random() * pool.length)];
      const result = folded(text);
      if (result === null) declined++;
      else expect(result, JSON.stringify(text)).toBe(foldText(text));
    }
    expect(declined).toBeGreaterThan(0);
    expect(declined).toBeLessThan(3000);
  });
});
