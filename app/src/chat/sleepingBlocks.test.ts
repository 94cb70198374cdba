import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { blockSleeper, drawBlockOf, wakeBlockOf } from './sleepingBlocks';
import { installFakeIntersection } from './testIntersection';

let fake: ReturnType<typeof installFakeIntersection>;
beforeEach(() => { fake = installFakeIntersection(); });
afterEach(() => fake.uninstall());

function block(height: number): HTMLElement {
  const el = document.createElement('div');
  el.className = 'day-block';
  el.innerHTML = '<div class="row" id="r"><div class="bubble"></div></div>';
  el.getBoundingClientRect = () => ({ height }) as DOMRect;
  return el;
}

const drawNothing = () => {};

describe('blockSleeper', () => {
  it('watches blocks in the scrolling container with a margin of several screens', () => {
    const root = document.createElement('div');
    const sleeper = blockSleeper(root);
    const awake = block(100);
    const asleep = block(200);
    sleeper.watch(awake, 'awake', drawNothing);
    sleeper.watch(asleep, 'asleep', drawNothing);
    const [observer] = fake.observers;
    expect(observer.options?.root).toBe(root);
    expect(parseInt(String(observer.options?.rootMargin), 10)).toBeGreaterThanOrEqual(1000);
    expect([...observer.targets]).toEqual([awake, asleep]);
    expect([awake.classList.contains('asleep'), asleep.classList.contains('asleep')]).toEqual([false, true]);
    sleeper.stop();
    expect(observer.targets.size).toBe(0);
  });

  it('wakes a block that comes near and puts it back to sleep at the height it had', async () => {
    const sleeper = blockSleeper(null);
    const el = block(345);
    sleeper.watch(el, 'asleep', drawNothing);
    const [observer] = fake.observers;
    observer.report(el, true);
    await vi.waitFor(() => expect(el.classList.contains('asleep')).toBe(false));
    observer.report(el, false);
    expect(el.classList.contains('asleep')).toBe(true);
    expect(el.style.containIntrinsicSize).toBe('auto 345px');
    // Still watched: it wakes again, at once now that its rows are drawn.
    observer.report(el, true);
    expect(el.classList.contains('asleep')).toBe(false);
  });

  it('wakes the block of an element a jump goes to, and leaves awake blocks alone', () => {
    const sleeper = blockSleeper(null);
    const el = block(10);
    sleeper.watch(el, 'asleep', drawNothing);
    wakeBlockOf(el.querySelector('.bubble')!);
    expect(el.classList.contains('asleep')).toBe(false);
    wakeBlockOf(el.querySelector('.bubble')!);
    expect(el.className).toBe('day-block');
  });

  it('keeps every block awake where nothing could wake it', () => {
    fake.uninstall();
    const el = block(10);
    const draws: string[] = [];
    blockSleeper(null).watch(el, 'asleep', () => draws.push('drawn'));
    expect(el.classList.contains('asleep')).toBe(false);
    expect(draws).toEqual(['drawn']);
  });

  it('draws a block born asleep once, when it is first needed and still near, and one born awake at once', async () => {
    const sleeper = blockSleeper(null);
    const draws: string[] = [];
    const [early, near, passed, jumped, far] = [block(10), block(10), block(10), block(10), block(10)];
    sleeper.watch(early, 'awake', () => draws.push('early'));
    sleeper.watch(near, 'asleep', () => draws.push('near'));
    sleeper.watch(passed, 'asleep', () => draws.push('passed'));
    sleeper.watch(jumped, 'asleep', () => draws.push('jumped'));
    sleeper.watch(far, 'asleep', () => draws.push('far'));
    expect(draws).toEqual(['early']);
    const [observer] = fake.observers;
    // A jump flies past one block: it is out of view again before its rows would be drawn.
    observer.report(near, true);
    observer.report(passed, true);
    observer.report(passed, false);
    await vi.waitFor(() => expect(draws).toEqual(['early', 'near']));
    observer.report(near, false);
    observer.report(near, true);
    // A search looking inside a block draws it without waking it; the jump then wakes it.
    drawBlockOf(jumped.querySelector('.bubble')!);
    expect(jumped.classList.contains('asleep')).toBe(true);
    wakeBlockOf(jumped.querySelector('.bubble')!);
    expect(draws).toEqual(['early', 'near', 'jumped']);
    expect([near, passed, jumped, far].map((el) => el.classList.contains('asleep'))).toEqual([false, true, false, true]);
  });
});
