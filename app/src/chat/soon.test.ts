import { afterEach, describe, expect, it, vi } from 'vitest';
import { soon } from './soon';

const busy = (ms: number) => {
  const end = performance.now() + ms;
  while (performance.now() < end);
};
const settle = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
// Queued tasks run in later tasks, which a busy machine may deliver late.
const ranSoon = (check: () => void) => vi.waitFor(check, { timeout: 2000, interval: 5 });

afterEach(() => vi.unstubAllGlobals());

describe('soon', () => {
  it('runs tasks in order, later, and skips cancelled ones', async () => {
    const ran: string[] = [];
    soon(() => ran.push('a'));
    const cancel = soon(() => ran.push('b'));
    soon(() => ran.push('c'));
    cancel();
    expect(ran).toEqual([]);
    await ranSoon(() => expect(ran).toEqual(['a', 'c']));
  });

  it('waits for a frame once tasks have kept the page from drawing for a while', async () => {
    // Let the earlier test's work see its last frame, so that this one starts afresh.
    await settle(100);
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
    vi.stubGlobal('cancelAnimationFrame', () => {});
    const ran: number[] = [];
    for (let i = 0; i < 3; i++) soon(() => { ran.push(i); busy(60); });
    await settle(30);
    // New work waits for the page to draw what came before it.
    expect(ran).toEqual([]);
    for (const frame of frames.splice(0)) frame(performance.now());
    await ranSoon(() => expect(ran).toEqual([0]));
    // The first task took longer than a frame's worth without one being drawn: the rest wait.
    await settle(30);
    expect(ran).toEqual([0]);
    for (const frame of frames.splice(0)) frame(performance.now());
    await ranSoon(() => expect(ran).toEqual([0, 1]));
    await settle(30);
    expect(ran).toEqual([0, 1]);
    for (const frame of frames.splice(0)) frame(performance.now());
    await ranSoon(() => expect(ran).toEqual([0, 1, 2]));
  });
});
