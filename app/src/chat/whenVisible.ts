// Shared IntersectionObservers for every element that waits to come into view, instead of one
// observer per voice note or video.

type Callback = () => void;

/** An observer and what each element it watches is waiting for. */
interface Watch {
  observer: IntersectionObserver;
  waiting: Map<Element, Callback>;
}

/** One observer per margin for the viewport, and per scroll root and margin; a closed chat's root is let go. */
const viewportObservers = new Map<string, Watch>();
const rootObservers = new WeakMap<Element, Map<string, Watch>>();

function observersFor(root: Element | null): Map<string, Watch> {
  if (root === null) return viewportObservers;
  let byMargin = rootObservers.get(root);
  if (!byMargin) rootObservers.set(root, (byMargin = new Map()));
  return byMargin;
}

function shared(root: Element | null, margin: string): Watch {
  const byMargin = observersFor(root);
  let watch = byMargin.get(margin);
  if (!watch) {
    const waiting = new Map<Element, Callback>();
    const observer = new IntersectionObserver((entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        const callback = waiting.get(entry.target);
        observer.unobserve(entry.target);
        waiting.delete(entry.target);
        callback?.();
      }
    }, { root, rootMargin: margin });
    byMargin.set(margin, (watch = { observer, waiting }));
  }
  return watch;
}

export interface Nearness {
  /** The scrolling ancestor the margin is measured in; the viewport when absent. */
  root?: Element | null;
  /** How far outside the root an element already counts as visible, in CSS margin form. */
  margin?: string;
}

/** Calls `callback` once, the first time `el` comes near the viewport; returns a cancel function. */
export function whenVisible(el: Element, callback: Callback, { root = null, margin = '0px' }: Nearness = {}): () => void {
  if (typeof IntersectionObserver === 'undefined') {
    callback();
    return () => {};
  }
  const { observer, waiting } = shared(root, margin);
  waiting.set(el, callback);
  observer.observe(el);
  // A later wait for the same element and observer replaces this one; cancelling this must not end it.
  return () => {
    if (waiting.get(el) !== callback) return;
    waiting.delete(el);
    observer.unobserve(el);
  };
}
