import { describe, expect, it } from 'vitest';
import type { Message } from '../records';
import { dayBlockAt, estimateListHeight, estimateMessageHeight, MAX_BLOCK_MESSAGES, type DayBlock } from './dayBlocks';

const text = (id: number, ts: string, body = 'hola'): Message => ({ id, ts, sender: 'Ana', kind: 'text', text: body });

/** Every block of the conversation, cut one after another as the list cuts them. */
function buildDayBlocks(messages: readonly Message[]): DayBlock[] {
  const blocks: DayBlock[] = [];
  for (let at = 0; at < messages.length; ) {
    const { block, end } = dayBlockAt(messages, at);
    blocks.push(block);
    at = end;
  }
  return blocks;
}

describe('day blocks', () => {
  it('cuts a long day into blocks, only the first carrying the separator', () => {
    const day = Array.from({ length: MAX_BLOCK_MESSAGES * 2 + 1 }, (_, i) => text(i, '2021-01-05T10:00:00'));
    const blocks = buildDayBlocks([...day, text(9999, '2021-01-06T10:00:00')]);
    expect(blocks.map((b) => [b.day, b.separatorTs !== null, b.messages.length])).toEqual([
      ['2021-01-05', true, MAX_BLOCK_MESSAGES],
      ['2021-01-05', false, MAX_BLOCK_MESSAGES],
      ['2021-01-05', false, 1],
      ['2021-01-06', true, 1],
    ]);
    expect(blocks.flatMap((b) => b.messages)).toHaveLength(day.length + 1);
  });

  it('estimates the whole list as the sum of its blocks, a day that comes back opening a block again', () => {
    const messages = [
      ...Array.from({ length: MAX_BLOCK_MESSAGES + 3 }, (_, i) => text(i, '2021-01-05T10:00:00', 'x'.repeat(i % 90))),
      text(900, '2021-01-06T10:00:00', 'a\nb'),
      text(901, '2021-01-05T22:00:00'),
    ];
    const blocks = buildDayBlocks(messages);
    expect(estimateListHeight(messages)).toBe(blocks.reduce((sum, b) => sum + b.estimatedHeight, 0));
    expect(estimateListHeight([])).toBe(0);
  });

  it('estimates taller heights for longer texts and for photos than for short texts', () => {
    const short = estimateMessageHeight(text(1, '2021-01-05T10:00:00'));
    const long = estimateMessageHeight(text(2, '2021-01-05T10:00:00', 'palabra '.repeat(40)));
    const lines = estimateMessageHeight(text(3, '2021-01-05T10:00:00', 'a\nb\nc'));
    const photo = estimateMessageHeight({ id: 4, ts: '2021-01-05T10:00:00', sender: 'Ana', kind: 'media',
      attachment: { fileName: 'a.jpg', mediaKey: null, kind: 'image', omitted: false } });
    expect(long).toBeGreaterThan(short);
    expect(lines).toBeGreaterThan(short);
    expect(photo).toBeGreaterThan(long);
  });
});
