// Day blocks far from the visible part of the chat are put to sleep: they keep their place and
// height, but their rows are taken out of rendering altogether. Containment alone does not do
// this in every engine: WebKit still computes the style of every row inside a skipped block,
// which for a long conversation costs seconds and hundreds of megabytes. A block wakes before it
// comes into view, and a jump wakes its target's block first.
//
// A block born asleep holds, until it is first needed, only an empty element per message that
// carries the message's id: every message can be found and jumped to, while the rows of a long
// conversation that nobody scrolls to are never built. The block's rows are drawn into those
// elements the first time it wakes, or as soon as a jump or a search looks inside it. A block
// that comes near with its rows still to draw is drawn in a task of its own, and only if it is
// still near then: a long jump passes hundreds of days in a few frames, and drawing the ones
// its frames happen to land on would only slow those frames down.
import { soon } from './soon';

const ASLEEP = 'asleep';
/** How far outside the scrolling area a block stays awake: enough that scrolling never shows an empty block. */
const AWAKE_MARGIN = '1500px 0px';

/** Blocks whose rows are not drawn yet, with what draws them. */
const undrawn = new WeakMap<Element, () => void>();

export interface BlockSleeper {
  /**
   * Watches a new block; `born` says whether it starts asleep (it wakes as soon as it is near).
   * `draw` fills in the block's rows: at once for a block born awake, on first need otherwise.
   */
  watch: (block: HTMLElement, born: 'awake' | 'asleep', draw: () => void) => void;
  stop: () => void;
}

function drawBlock(block: Element): void {
  const draw = undrawn.get(block);
  if (draw === undefined) return;
  undrawn.delete(block);
  draw();
}

function wake(block: Element): void {
  drawBlock(block);
  block.classList.remove(ASLEEP);
}

/** Puts blocks inside `root` (the scrolling container) to sleep and wakes them by their distance from view. */
export function blockSleeper(root: Element | null): BlockSleeper {
  // Without an observer nothing could wake a block, so every block stays awake.
  if (typeof IntersectionObserver === 'undefined') return { watch: (_block, _born, draw) => draw(), stop: () => {} };
  const near = new Set<Element>();
  const waking = new Map<Element, () => void>();
  const wakeSoon = (block: Element) => {
    if (waking.has(block)) return;
    waking.set(block, soon(() => {
      waking.delete(block);
      if (near.has(block)) wake(block);
    }));
  };
  const observer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      const block = entry.target as HTMLElement;
      if (entry.isIntersecting) {
        near.add(block);
        if (undrawn.has(block)) wakeSoon(block);
        else wake(block);
        continue;
      }
      near.delete(block);
      if (!block.classList.contains(ASLEEP)) {
        // Asleep, the block is as tall as its intrinsic size: make that the height it has now. The
        // entry's box was measured with the rendering that found it out of view; asking the block
        // for its height here would lay out again, at once, every block just woken.
        block.style.containIntrinsicSize = `auto ${entry.boundingClientRect.height}px`;
        block.classList.add(ASLEEP);
      }
    }
  }, { root, rootMargin: AWAKE_MARGIN });
  return {
    watch: (block, born, draw) => {
      if (born === 'asleep') {
        block.classList.add(ASLEEP);
        undrawn.set(block, draw);
      } else draw();
      observer.observe(block);
    },
    stop: () => {
      observer.disconnect();
      for (const cancel of waking.values()) cancel();
      waking.clear();
      near.clear();
    },
  };
}

/** The sleeping block holding `el`, if its block is asleep. */
export function sleepingBlockOf(el: Element): HTMLElement | null {
  return el.closest<HTMLElement>(`.${ASLEEP}`);
}

/** Draws the rows of the sleeping block holding `el`, without waking it: they stay out of rendering. */
export function drawBlockOf(el: Element): void {
  const block = sleepingBlockOf(el);
  if (block) drawBlock(block);
}

/** Wakes the block holding `el`, so that it can be laid out and scrolled to right away. */
export function wakeBlockOf(el: Element): void {
  const block = sleepingBlockOf(el);
  if (block) wake(block);
}
