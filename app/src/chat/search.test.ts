import { describe, expect, it } from 'vitest';
import type { Message } from '../records';
import { foldText } from './folding';
import { type Hits, SearchIndex, searchNeedle, showsCounter, stepHit } from './search';

const idsOf = (hits: Hits) => Array.from({ length: hits.count }, (_, i) => hits.id(i));

const msg = (id: number, text?: string, kind: Message['kind'] = 'text'): Message =>
  ({ id, ts: '2021-01-05T10:00:00', sender: 'Ana', kind, text });

describe('folding many texts at once', () => {
  // Texts whose folding depends on their ends: a final sigma, combining marks, a lone surrogate.
  const tricky = ['ΟΔΟΣ', 'Σ', '\u0301e', 'e\u0323\u0301', 'İstanbul', '\ud83d', '\ude00x', 'a^b`c', 'ΑΣ ΒΣ', 'ß'];
  const messages = Array.from({ length: 1200 }, (_, i) => msg(i, tricky[i % tricky.length] + (i % 7 === 0 ? ' Ñandú' : '')));

  it.each(['οδος', 'οδοσ', 'ας', 'ασ', 'δο', 'e\u0323', 'i\u0307s', 'nandu', 'ab', 'ss', '\ud83d\ude00'])('finds %s where each text folded alone has it', (query) => {
    const needle = searchNeedle(query)!;
    const alone = messages.filter((m) => foldText(m.text!).includes(needle)).map((m) => m.id);
    expect(idsOf(new SearchIndex(messages).hits(query))).toEqual(alone);
  });
});

describe('needle', () => {
  it.each([
    ['a', null],
    ['  a ', null],
    ['\u00a0\u3000b\u202f', null],
    ['ab', 'ab'],
    ['  Áb  ', 'ab'],
    ['😀', '😀'],
    ['é', null],
    ['e\u0301', null],
  ])('%j gives %j', (query, needle) => expect(searchNeedle(query)).toBe(needle));

  it.each([
    ['a', false], ['  a', false], ['ab', true], ['😀', true], ['  ab  ', true],
  ])('counter for %j shown: %s', (query, shown) => expect(showsCounter(query)).toBe(shown));
});

describe('hits', () => {
  const messages: Message[] = [
    msg(1, 'Vamos a la canción'),
    msg(2, undefined, 'media'),
    msg(3, 'CANCIÓN nueva'),
    msg(4, 'Ana cambió el asunto', 'system'),
    { ...msg(5, 'foto de la cancion'), kind: 'media', attachment: { fileName: 'cancion.jpg', mediaKey: null, kind: 'image', omitted: false } },
    msg(6, 'nada'),
    msg(7, 'Te quiero 😀😀'),
    msg(8, ''),
  ];
  const index = new SearchIndex(messages);

  it.each([
    ['cancion', [1, 3, 5]],
    ['CANCIÓN', [1, 3, 5]],
    ['  Canci', [1, 3, 5]],
    ['asunto', [4]],
    ['😀', [7]],
    ['jpg', []],
    ['ana', [4]],
    ['c', []],
    ['zz', []],
  ] as const)('%j finds %j', (query, ids) => expect(idsOf(index.hits(query))).toEqual(ids));

  it('folds in slices and answers the same once complete', () => {
    const sliced = new SearchIndex(messages);
    let calls = 0;
    expect(sliced.foldSome(() => ++calls >= 1)).toBe(true);
    expect(sliced.complete).toBe(true);
    expect(idsOf(sliced.hits('nueva'))).toEqual([3]);
  });

  it('goes on with a list that grows after it was folded, as a chat still arriving does', () => {
    const growing = [msg(1, 'primera canción')];
    const early = new SearchIndex(growing);
    expect(idsOf(early.hits('cancion'))).toEqual([1]);
    growing.push(msg(2, 'otra CANCIÓN'), msg(3, 'nada'));
    expect(idsOf(early.hits('cancion'))).toEqual([1, 2]);
  });

  it('answers before any slice ran by folding the rest at once', () => {
    const many = Array.from({ length: 1200 }, (_, i) => msg(i, i === 1100 ? 'aguja' : 'paja'));
    const fresh = new SearchIndex(many);
    expect(fresh.foldSome(() => true)).toBe(false);
    expect(idsOf(fresh.hits('AGUJA'))).toEqual([1100]);
  });

  it('gives no id before the first hit or after the last', () => {
    const many = Array.from({ length: 100 }, (_, i) => msg(i * 2, i % 33 === 0 ? 'aguja' : 'paja'));
    const hits = new SearchIndex(many).hits('aguja');
    expect([hits.count, hits.id(-1), hits.id(0), hits.id(3), hits.id(4)]).toEqual([4, undefined, 0, 198, undefined]);
    expect(new SearchIndex(many).hits('nada').id(0)).toBeUndefined();
  });

  it('finds each message once, never across two texts, and texts holding the joining character', () => {
    const texts = new SearchIndex([
      msg(1, 'ab'), msg(2, 'cd'), msg(3, 'abab ab'), msg(4, 'x\uFFFFy'), msg(5, 'ab'), msg(6, 'x\uFFFFy ab'),
    ]);
    expect(idsOf(texts.hits('ab'))).toEqual([1, 3, 5, 6]);
    expect(idsOf(texts.hits('bc'))).toEqual([]);
    expect(idsOf(texts.hits('b\uFFFFc'))).toEqual([]);
    expect(idsOf(texts.hits('x\uFFFFy'))).toEqual([4, 6]);
    expect(idsOf(texts.hits('y ab'))).toEqual([6]);
  });
});

describe('wrap-around', () => {
  it.each([
    [0, 1, 3, 1], [2, 1, 3, 0], [0, -1, 3, 2], [1, -1, 3, 0], [0, 1, 1, 0], [0, -1, 1, 0], [0, 1, 0, 0],
  ] as const)('from %i step %i of %i goes to %i', (index, step, count, expected) =>
    expect(stepHit(index, step, count)).toBe(expected));
});
