import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { blockSleeper, wakeBlockOf } from './sleepingBlocks';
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

describe('blockSleeper', () => {
  it('watches blocks in the scrolling container with a margin of several screens', () => {
    const root = document.createElement('div');
    const sleeper = blockSleeper(root);
    const awake = block(100);
    const asleep = block(200);
    sleeper.watch(awake, 'awake');
    sleeper.watch(asleep, 'asleep');
    const [observer] = fake.observers;
    expect(observer.options?.root).toBe(root);
    expect(parseInt(String(observer.options?.rootMargin), 10)).toBeGreaterThanOrEqual(1000);
    expect([...observer.targets]).toEqual([awake, asleep]);
    expect([awake.classList.contains('asleep'), asleep.classList.contains('asleep')]).toEqual([false, true]);
    sleeper.stop();
    expect(observer.targets.size).toBe(0);
  });

  it('wakes a block that comes near and puts it back to sleep at the height it had', () => {
    const sleeper = blockSleeper(null);
    const el = block(345);
    sleeper.watch(el, 'asleep');
    const [observer] = fake.observers;
    observer.report(el, true);
    expect(el.classList.contains('asleep')).toBe(false);
    observer.report(el, false);
    expect(el.classList.contains('asleep')).toBe(true);
    expect(el.style.containIntrinsicSize).toBe('auto 345px');
    // Still watched: it wakes again.
    observer.report(el, true);
    expect(el.classList.contains('asleep')).toBe(false);
  });

  it('wakes the block of an element a jump goes to, and leaves awake blocks alone', () => {
    const sleeper = blockSleeper(null);
    const el = block(10);
    sleeper.watch(el, 'asleep');
    wakeBlockOf(el.querySelector('.bubble')!);
    expect(el.classList.contains('asleep')).toBe(false);
    wakeBlockOf(el.querySelector('.bubble')!);
    expect(el.className).toBe('day-block');
  });

  it('keeps every block awake where nothing could wake it', () => {
    fake.uninstall();
    const el = block(10);
    blockSleeper(null).watch(el, 'asleep');
    expect(el.classList.contains('asleep')).toBe(false);
  });
});
