import { describe, expect, it } from 'vitest';
import { type FoundTexts, NarrowTexts } from './narrowScan';

/** The texts marked in the bit set, after checking that the count is theirs. */
function textsOf({ count, bits }: FoundTexts): number[] {
  const texts = Array.from({ length: bits.length * 32 }, (_, t) => t).filter((t) => (bits[t >>> 5] >>> (t & 31)) & 1);
  expect(texts).toHaveLength(count);
  return texts;
}

const unitsOf = (text: string) => Uint16Array.from({ length: text.length }, (_, i) => text.charCodeAt(i));

describe.each(['auto', 'scalar'] as const)('narrow texts scanned by the %s kernel', (scan) => {
  // Units whose three bytes share leads or followers, the unit whose value is the separator's,
  // surrogates; texts long and short, so that hits fall at every place in a 64-byte block, in
  // the last bytes and right before a separator.
  const pool = ['a', 'b', '\u00e0', '\u00e9', '\u0e9a', '\u03a9', '\u0fe0', '\ud83d', '\ude00', '\uffff', '\u0080', '\u00a0', ' '];
  let seed = 11;
  const random = (n: number) => Math.floor(((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648) * n);
  const word = (most: number) => Array.from({ length: random(most) + 1 }, () => pool[random(pool.length)]).join('');
  const texts = Array.from({ length: 400 }, (_, i) => (i % 9 === 0 ? '' : word(i % 3 === 0 ? 60 : 12)));
  const narrow = new NarrowTexts(scan);
  for (const text of texts) narrow.append(unitsOf(text), text.length);

  it('finds a needle in exactly the texts whose units hold it', () => {
    // Short needles, found in many texts, and pieces of the texts up to 30 bytes long, found in few.
    const piece = () => {
      const text = texts[random(texts.length)];
      const from = random(text.length);
      return text.slice(from, from + 4 + random(7)) || 'ab';
    };
    for (let round = 0; round < 600; round++) {
      const needle = round % 3 === 2 ? piece() : word(round % 3 ? 3 : 1);
      const expected = texts.flatMap((text, i) => (text.includes(needle) ? [i] : []));
      const label = [...needle].map((c) => c.charCodeAt(0).toString(16)).join(' ');
      expect(textsOf(narrow.find(needle)), label).toEqual(expected);
    }
  });

  it('finds the last text, one byte long, and a needle as long as a text', () => {
    const short = new NarrowTexts(scan);
    for (const text of ['xy', 'abcdefghijklmnopqrstuvwxyz0123456789', 'Z']) short.append(unitsOf(text), text.length);
    expect(textsOf(short.find('Z'))).toEqual([2]);
    expect(textsOf(short.find('abcdefghijklmnopqrstuvwxyz0123456789'))).toEqual([1]);
    expect(textsOf(short.find('yab'))).toEqual([]);
  });

  it('compares a long needle in full, past its first sixteen bytes', () => {
    const long = new NarrowTexts(scan);
    const near = ['abcdefghijklmnoXqrstu', 'abcdefghijklmnopXrstu', 'abcdefghijklmnopqrstX'];
    const all = [...Array.from({ length: 30 }, () => 'filler text '.repeat(3)), ...near, 'abcdefghijklmnopqrstu', 'end'];
    for (const text of all) long.append(unitsOf(text), text.length);
    expect(textsOf(long.find('abcdefghijklmnopqrstu'))).toEqual([33]);
    expect(textsOf(long.find('abcdefghijklmnoXqrstu'))).toEqual([30]);
  });

  it('warms the kernel in slices, leaving the texts as they were, and has nothing to warm before any text', () => {
    const before = textsOf(narrow.find('ab'));
    let asked = 0;
    while (!narrow.warmUp(() => ++asked % 3 === 0));
    expect(narrow.warmUp(() => true)).toBe(true);
    expect(textsOf(narrow.find('ab'))).toEqual(before);
    expect(new NarrowTexts(scan).warmUp(() => false)).toBe(true);
  });

  it('grows its buffer as texts keep coming, and keeps them', () => {
    const grown = new NarrowTexts(scan);
    const text = 'ñandú corre '.repeat(400);
    for (let i = 0; i < 100; i++) grown.append(unitsOf(i === 57 ? `${text}zorro` : text), text.length + (i === 57 ? 5 : 0));
    expect(textsOf(grown.find('zorro'))).toEqual([57]);
    expect(grown.find('ñandú').count).toBe(100);
  });
});
