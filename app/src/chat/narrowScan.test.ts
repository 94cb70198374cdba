import { describe, expect, it } from 'vitest';
import { NarrowTexts } from './narrowScan';

const unitsOf = (text: string) => Uint16Array.from({ length: text.length }, (_, i) => text.charCodeAt(i));

describe.each(['auto', 'scalar'] as const)('narrow texts scanned by the %s kernel', (scan) => {
  // Units whose three bytes share leads or followers, the unit whose value is the separator's,
  // surrogates; texts long and short, so that hits fall at every place in a 16-byte block, in
  // the last bytes and right before a separator.
  const pool = ['a', 'b', '\u00e0', '\u00e9', '\u0e9a', '\u03a9', '\u0fe0', '\ud83d', '\ude00', '\uffff', '\u0080', '\u00a0', ' '];
  let seed = 11;
  const random = (n: number) => Math.floor(((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648) * n);
  const word = (most: number) => Array.from({ length: random(most) + 1 }, () => pool[random(pool.length)]).join('');
  const texts = Array.from({ length: 400 }, (_, i) => (i % 9 === 0 ? '' : word(i % 3 === 0 ? 60 : 12)));
  const narrow = new NarrowTexts(scan);
  for (const text of texts) narrow.append(unitsOf(text), text.length);

  it('finds a needle in exactly the texts whose units hold it', () => {
    for (let round = 0; round < 400; round++) {
      const needle = word(round % 2 ? 3 : 1);
      const expected = texts.flatMap((text, i) => (text.includes(needle) ? [i] : []));
      const label = [...needle].map((c) => c.charCodeAt(0).toString(16)).join(' ');
      expect([...narrow.find(needle)], label).toEqual(expected);
    }
  });

  it('finds the last text, one byte long, and a needle as long as a text', () => {
    const short = new NarrowTexts(scan);
    for (const text of ['xy', 'abcdefghijklmnopqrstuvwxyz0123456789', 'Z']) short.append(unitsOf(text), text.length);
    expect([...short.find('Z')]).toEqual([2]);
    expect([...short.find('abcdefghijklmnopqrstuvwxyz0123456789')]).toEqual([1]);
    expect([...short.find('yab')]).toEqual([]);
  });

  it('warms the kernel in slices, leaving the texts as they were, and has nothing to warm before any text', () => {
    const before = [...narrow.find('ab')];
    let asked = 0;
    while (!narrow.warmUp(() => ++asked % 3 === 0));
    expect(narrow.warmUp(() => true)).toBe(true);
    expect([...narrow.find('ab')]).toEqual(before);
    expect(new NarrowTexts(scan).warmUp(() => false)).toBe(true);
  });

  it('grows its buffer as texts keep coming, and keeps them', () => {
    const grown = new NarrowTexts(scan);
    const text = 'ñandú corre '.repeat(400);
    for (let i = 0; i < 100; i++) grown.append(unitsOf(i === 57 ? `${text}zorro` : text), text.length + (i === 57 ? 5 : 0));
    expect([...grown.find('zorro')]).toEqual([57]);
    expect(grown.find('ñandú')).toHaveLength(100);
  });
});
