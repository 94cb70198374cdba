import { describe, expect, it } from 'vitest';
import { NARROW_SEPARATOR, narrowString } from './narrowText';

describe('narrow texts', () => {
  // Units whose three characters share leads or followers, the unit whose value is the separator's, surrogates.
  const pool = ['a', 'b', '\u00e0', '\u00e9', '\u0e9a', '\u03a9', '\u0fe0', '\ud83d', '\ude00', '\uffff', '\u0080', '\u00a0', ' '];
  let seed = 11;
  const random = (n: number) => Math.floor(((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648) * n);
  const word = (most: number) => Array.from({ length: random(most) + 1 }, () => pool[random(pool.length)]).join('');
  const texts = Array.from({ length: 300 }, () => word(12));
  const separator = String.fromCharCode(NARROW_SEPARATOR);
  const part = texts.map((text) => narrowString(text) + separator).join('');

  it('is one character per byte, none of them in 0x80 to 0x9F', () => {
    expect(/[^\u0000-\u007f\u00a0-\u00ff]/.test(part)).toBe(false);
    expect(narrowString('a\u00e9\ud83d\ude00')).toHaveLength(1 + 3 + 6);
  });

  it('finds a needle in exactly the texts whose units hold it', () => {
    const starts: number[] = [];
    let at = 0;
    for (const text of texts) {
      starts.push(at);
      at += narrowString(text).length + 1;
    }
    for (let round = 0; round < 400; round++) {
      const needle = word(3);
      const narrow = narrowString(needle);
      const found = new Set<number>();
      for (let hit = part.indexOf(narrow); hit >= 0; hit = part.indexOf(narrow, hit + 1)) {
        let text = starts.length - 1;
        while (starts[text] > hit) text--;
        expect(hit + narrow.length, JSON.stringify(needle)).toBeLessThan(starts[text + 1] ?? part.length + 1);
        found.add(text);
      }
      const expected = texts.flatMap((text, i) => (text.includes(needle) ? [i] : []));
      expect([...found].sort((x, y) => x - y), [...needle].map((c) => c.charCodeAt(0).toString(16)).join(" ")).toEqual(expected);
    }
  });
});
