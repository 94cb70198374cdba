import { describe, expect, it } from 'vitest';
import { TextTally, type Ranked } from './textTally';

interface Case {
  texts: string[];
  /** Words of each text, as `add` returns them. */
  words: number[];
  topWords: Ranked[];
  topEmoji?: Ranked[];
}

// Tokens (the stretches between spaces and line breaks) are read carefully the first time and
// only looked up afterwards: each case has tokens that come again, in the ways a look-up can go wrong.
const CASES: Array<[string, Case]> = [
  ['a token that comes again, in one text and in another', {
    texts: ['hola hola hola', 'hola'], words: [3, 1], topWords: [{ key: 'hola', count: 4 }],
  }],
  ['a token holding several words and emoji, twice', {
    texts: ["ya'está,ok😀listo ya'está,ok😀listo"], words: [6],
    topWords: [{ key: 'listo', count: 2 }, { key: 'ok', count: 2 }, { key: "ya'está", count: 2 }],
    topEmoji: [{ key: '😀', count: 2 }],
  }],
  ['tokens with the same last eight units and length, apart only before them', {
    texts: ['abcdefghijkl zbcdefghijkl abcdefghijkl', 'zbcdefghijkl'], words: [3, 1],
    topWords: [{ key: 'abcdefghijkl', count: 2 }, { key: 'zbcdefghijkl', count: 2 }],
  }],
  ['tokens with the same last units, one longer', {
    texts: ['casa acasa casa', 'acasa bacasa'], words: [3, 2],
    topWords: [{ key: 'acasa', count: 2 }, { key: 'casa', count: 2 }, { key: 'bacasa', count: 1 }],
  }],
  ['tokens too long to be kept, each time read again', {
    texts: ['supercalifragilisticoespialidoso supercalifragilisticoespialidoso', 'supercalifragilisticoespialidoso'],
    words: [2, 1], topWords: [{ key: 'supercalifragilisticoespialidoso', count: 3 }],
  }],
  ['links, short and long, whose words do not count, around words that do', {
    texts: ['mira http://a.es mira', 'mira https://example.com/una/ruta/bastante/larga mira', 'http://a.es'],
    words: [2, 2, 0], topWords: [{ key: 'mira', count: 4 }],
  }],
  ['lines and runs of spaces', {
    texts: ['  hola\nhola  \n\nadiós ', '\n'], words: [3, 0], topWords: [{ key: 'hola', count: 2 }, { key: 'adiós', count: 1 }],
  }],
  ['emoji alone, as tokens that come again', {
    texts: ['❤️ ❤️ 👍🏽', '👍🏽 ❤️'], words: [0, 0], topWords: [],
    topEmoji: [{ key: '❤️', count: 3 }, { key: '👍🏽', count: 2 }],
  }],
];

describe('words and emoji of texts whose tokens come again', () => {
  it.each(CASES)('%s', (_what, { texts, words, topWords, topEmoji }) => {
    const tally = new TextTally();
    expect(texts.map((text) => tally.add(text, 0, text.length))).toEqual(words);
    expect(tally.topWords(20)).toEqual(topWords);
    if (topEmoji) expect(tally.topEmoji(10)).toEqual(topEmoji);
  });

  it('keeps every count as the table of tokens grows', () => {
    const tokens = Array.from({ length: 3000 }, (_, i) => [`w${i}`, `palabralarga${i}`]).flat();
    const text = tokens.join(' ');
    const tally = new TextTally();
    tally.add(text, 0, text.length);
    tally.add(text, 0, text.length);
    const counted = tally.topWords(10_000);
    expect(counted).toHaveLength(tokens.length);
    expect(counted.every(({ count }) => count === 2)).toBe(true);
  });

  it('counts tokens past the most the table keeps each time they come', () => {
    // Different tokens of one word: "hola" and punctuation, a mark for each base-7 digit of a number.
    const marks = ',.!?;:-';
    const tokens = Array.from({ length: (1 << 17) + 1000 }, (_, i) => `hola${[...i.toString(7)].map((d) => marks[Number(d)]).join('')}`);
    const text = tokens.join(' ');
    const tally = new TextTally();
    expect(tally.add(text, 0, text.length)).toBe(tokens.length);
    expect(tally.add(text, 0, text.length)).toBe(tokens.length);
    expect(tally.topWords(20)).toEqual([{ key: 'hola', count: 2 * tokens.length }]);
  });

  it('counts the texts of a part of a longer text alike', () => {
    const joined = 'x hola\nhola hola\nx';
    const tally = new TextTally();
    expect(tally.add(joined, 2, 16)).toBe(3);
    expect(tally.topWords(20)).toEqual([{ key: 'hola', count: 3 }]);
  });

  it('gives the same figures when asked twice', () => {
    const tally = new TextTally();
    tally.add('hola hola 😀 😀', 0, 14);
    const first = [tally.topWords(20), tally.topEmoji(10)];
    expect([tally.topWords(20), tally.topEmoji(10)]).toEqual(first);
  });
});
