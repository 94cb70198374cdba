import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { scrollToEnd, scrollToStart, stopSettling } from './scrollToElement';

/** A scrolling container whose content grows once, after the first scroll to the end has landed. */
function growingContainer() {
  let top = 0;
  const box = {
    isConnected: true,
    scrollHeight: 5000,
    clientHeight: 500,
    get scrollTop() {
      return top;
    },
    set scrollTop(value: number) {
      top = Math.max(0, Math.min(value, box.scrollHeight - box.clientHeight));
    },
    scrollTo({ top: to }: { top: number }) {
      box.scrollTop = to;
    },
  };
  return box;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  stopSettling();
  vi.useRealTimers();
});

describe('scroll commands', () => {
  it('goes to the end again when the content grew while it scrolled', () => {
    const box = growingContainer();
    scrollToEnd(box as unknown as Element);
    box.scrollHeight = 8000;
    vi.advanceTimersByTime(1000);
    expect(box.scrollTop).toBe(7500);
  });

  it('goes to the start directly when the smooth scroll stopped short', () => {
    const box = growingContainer();
    box.scrollTop = 3000;
    box.scrollTo = ({ top: to }: { top: number }) => {
      box.scrollTop = Math.max(to, box.scrollTop - 100);
    };
    scrollToStart(box as unknown as Element);
    expect(box.scrollTop).toBe(2900);
    vi.advanceTimersByTime(1000);
    expect(box.scrollTop).toBe(0);
  });

  it.each([
    ['a scroll to the start', (box: Element) => scrollToStart(box)],
    ['the reader scrolling', () => stopSettling()],
  ])('stops correcting towards the end after %s', (_name, takeOver) => {
    const box = growingContainer();
    scrollToEnd(box as unknown as Element);
    box.scrollHeight = 8000;
    takeOver(box as unknown as Element);
    box.scrollTop = 0;
    vi.advanceTimersByTime(4000);
    expect(box.scrollTop).toBe(0);
  });
});
