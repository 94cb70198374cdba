// Scrolling for the chat's tools: an element into the middle of its scrolling container,
// optionally flashing it so that the reader sees which message a search landed on, and a
// container to its end.
import { sleepingBlockOf, wakeBlockOf } from './sleepingBlocks';

/** How long the "flash" class stays on; the stylesheet's flash ring runs exactly this long. */
export const FLASH_MS = 1300;
/** How often a running smooth scroll is checked, and for how long at most. */
const SETTLE_CHECK_MS = 120;
const SETTLE_LIMIT_MS = 3000;

const flashTimers = new WeakMap<Element, ReturnType<typeof setTimeout>>();
let settling: ReturnType<typeof setTimeout> | undefined;

function scrollingAncestor(el: Element): Element | null {
  for (let node = el.parentElement; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return node;
  }
  return document.scrollingElement;
}

function offCentre(el: Element, container: Element): number {
  const box = el.getBoundingClientRect();
  const frame = container.getBoundingClientRect();
  return box.top + box.height / 2 - (frame.top + frame.height / 2);
}

/**
 * Blocks of the conversation that come into view during a smooth scroll are laid out only then,
 * and an engine without scroll anchoring lets the target drift away from where the scroll was
 * aimed (or drops the animation). Once the scroll has come to rest, `correct` puts things right
 * and reports whether it had to; a correction can bring further blocks into view, so the check
 * repeats until nothing moves.
 */
function settle(container: Element, target: Element, correct: () => boolean): void {
  const started = performance.now();
  let lastTop = Number.NaN;
  const check = () => {
    settling = undefined;
    if (!target.isConnected) return;
    // A scroll still moving after the limit is the reader's own; leave it alone.
    const inTime = performance.now() - started < SETTLE_LIMIT_MS;
    const top = container.scrollTop;
    if (top !== lastTop) {
      lastTop = top;
      if (inTime) settling = setTimeout(check, SETTLE_CHECK_MS);
      return;
    }
    if (correct() && inTime) {
      lastTop = Number.NaN;
      settling = setTimeout(check, SETTLE_CHECK_MS);
    }
  };
  clearTimeout(settling);
  settling = setTimeout(check, SETTLE_CHECK_MS);
}

/** Where the container's scroll position would centre `el`, estimated inside a sleeping block. */
function centringTop(el: Element, container: Element): number {
  const sleeping = sleepingBlockOf(el);
  const frame = container.getBoundingClientRect();
  let centre: number;
  const rows = el.parentElement;
  if (sleeping && rows?.parentElement === sleeping) {
    const siblings = rows.children;
    const at = Array.prototype.indexOf.call(siblings, el) as number;
    const box = sleeping.getBoundingClientRect();
    centre = box.top + (box.height * (at + 0.5)) / siblings.length;
  } else {
    if (sleeping) wakeBlockOf(el);
    const box = el.getBoundingClientRect();
    centre = box.top + box.height / 2;
  }
  return centre - frame.top + container.scrollTop - container.clientHeight / 2;
}

/**
 * Starts a smooth scroll towards `el`. An element in a sleeping block has no box yet: the scroll
 * aims at its estimated place in the block's box, and the block wakes on the way, as the reader's
 * own scrolling would wake it, so the jump itself never waits for a block to be laid out. The
 * engine covers even the longest jump in a few frames, and a day those frames pass is drawn only
 * if the view is still near it afterwards (see sleepingBlocks).
 */
function aimAt(el: Element, container: Element | null): void {
  if (!container) {
    wakeBlockOf(el);
    el.scrollIntoView({ behavior: 'smooth', block: 'center' });
    return;
  }
  // Begun once the task's other changes are in (the view's render is a microtask queued before
  // this one): WebKit ends a smooth scroll before its first step when the content changes size
  // meanwhile, as the hit's day being drawn does.
  queueMicrotask(() => {
    if (el.isConnected) container.scrollTo({ top: centringTop(el, container), behavior: 'smooth' });
  });
}

export function scrollToElement(id: string, flash: boolean): void {
  const el = document.getElementById(id);
  if (!el) return;
  const container = scrollingAncestor(el);
  aimAt(el, container);
  if (container) {
    settle(container, el, () => {
      wakeBlockOf(el);
      if (Math.abs(offCentre(el, container)) <= 2) return false;
      const before = container.scrollTop;
      el.scrollIntoView({ block: 'center' });
      return container.scrollTop !== before;
    });
  }
  if (!flash) return;
  const running = flashTimers.get(el);
  if (running !== undefined) {
    // Restart the ring for a second hit on the same message.
    clearTimeout(running);
    el.classList.remove('flash');
    void (el as HTMLElement).offsetWidth;
  }
  el.classList.add('flash');
  flashTimers.set(el, setTimeout(() => {
    el.classList.remove('flash');
    flashTimers.delete(el);
  }, FLASH_MS));
}

/** Stops correcting the last scroll command: the reader, or another command, has taken over. */
export function stopSettling(): void {
  clearTimeout(settling);
  settling = undefined;
}

/**
 * Scrolls a container smoothly to its start, and again directly should the smooth scroll stop
 * short: WebKit ends it when the content changes size, as it does when days near the view are drawn.
 */
export function scrollToStart(container: Element): void {
  stopSettling();
  container.scrollTo({ top: 0, behavior: 'smooth' });
  settle(container, container, () => {
    if (container.scrollTop <= 0) return false;
    container.scrollTop = 0;
    return true;
  });
}

/** Scrolls a container smoothly to its end, and again directly if its content grew meanwhile. */
export function scrollToEnd(container: Element): void {
  container.scrollTo({ top: container.scrollHeight, behavior: 'smooth' });
  settle(container, container, () => {
    if (container.scrollHeight - container.scrollTop - container.clientHeight <= 1) return false;
    const before = container.scrollTop;
    container.scrollTop = container.scrollHeight;
    return container.scrollTop !== before;
  });
}
