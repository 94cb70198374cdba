import { expect, it } from 'vitest';
import { SpanTable } from './spanTable';

const counted = (table: SpanTable) => {
  const seen: Array<[string, number]> = [];
  table.forEach((spelling, count) => seen.push([spelling, count]));
  return seen;
};

it('tells apart stretches that share a hash, by their units', () => {
  const table = new SpanTable();
  const text = 'ab cd xab ac';
  for (const [start, end] of [[0, 2], [3, 5], [7, 9], [10, 12]]) table.count(text, start, end, 7);
  expect(counted(table)).toEqual([['ab', 2], ['cd', 1], ['ac', 1]]);
});

it('keeps every count as the table grows', () => {
  const table = new SpanTable();
  const words = Array.from({ length: 3000 }, (_, i) => `w${i}`);
  const text = words.join(' ');
  for (let round = 0; round < 2; round++) {
    let start = 0;
    for (const word of words) {
      // A poor hash on purpose: many words share one.
      table.count(text, start, start + word.length, word.length);
      start += word.length + 1;
    }
  }
  expect(counted(table)).toEqual(words.map((word) => [word, 2]));
});
