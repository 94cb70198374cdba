import { describe, expect, it } from 'vitest';
import { PageFiller } from './pageFiller';
import { monthsWithMessages } from './bookMonths';
import { message } from '../chat/testMessages';

describe('page filler', () => {
  it('fills a page up to its height and goes on to the next, never splitting a block', () => {
    const filler = new PageFiller(100);
    expect([40, 40, 20, 1, 60, 50].map((h) => filler.place(h).page)).toEqual([0, 0, 0, 1, 1, 2]);
    expect(filler.pages).toBe(3);
  });

  it('gives the cover a page of its own and begins a chapter on a fresh page, unless the page is still empty', () => {
    const filler = new PageFiller(100);
    expect(filler.whole().page).toBe(0);
    expect(filler.place(10, { fresh: true }).page).toBe(1);
    expect(filler.place(10).page).toBe(1);
    expect(filler.place(10, { fresh: true }).page).toBe(2);
  });

  it('keeps a heading with the block after it, unless the two could never share a page', () => {
    const filler = new PageFiller(100);
    filler.place(70);
    expect(filler.place(10, { withNext: 30 }).page).toBe(1);
    expect(filler.place(30).page).toBe(1);
    const alone = new PageFiller(100);
    alone.place(70);
    expect(alone.place(10, { withNext: 95 }).page).toBe(0);
  });

  it('runs a block taller than a page over pages of its own, with room to spare', () => {
    const filler = new PageFiller(100);
    filler.place(20);
    expect(filler.place(250)).toEqual({ page: 1, span: 3 });
    expect(filler.place(300)).toEqual({ page: 4, span: 4 });
    expect(filler.place(5)).toEqual({ page: 8, span: 1 });
    expect(filler.pages).toBe(9);
  });
});

describe('months with messages', () => {
  it('lists each month once, ascending, even when the stored order goes back', () => {
    const messages = [
      message('2023-02-01T10:00:00', 'a'), message('2023-02-03T10:00:00', 'a'), message('2022-12-31T23:00:00', 'a'),
      message('2023-05-01T10:00:00', 'a'), message('2023-02-09T10:00:00', 'a'),
    ];
    expect(monthsWithMessages(messages)).toEqual(['2022-12', '2023-02', '2023-05']);
    expect(monthsWithMessages([])).toEqual([]);
  });
});
