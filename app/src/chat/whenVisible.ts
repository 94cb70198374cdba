// Shared IntersectionObservers for every element that waits to come into view, instead of one
// observer per voice note or video.

type Callback = () => void;

const waiting = new Map<Element, Callback>();
/** One observer per scroll root and margin. */
const observers = new Map<Element | null, Map<string, IntersectionObserver>>();

function shared(root: Element | null, margin: string): IntersectionObserver {
  let byMargin = observers.get(root);
  if (!byMargin) observers.set(root, (byMargin = new Map()));
  let observer = byMargin.get(margin);
  if (!observer) {
    const created = new IntersectionObserver((entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        const callback = waiting.get(entry.target);
        created.unobserve(entry.target);
        waiting.delete(entry.target);
        callback?.();
      }
    }, { root, rootMargin: margin });
    byMargin.set(margin, (observer = created));
  }
  return observer;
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
  const observer = shared(root, margin);
  waiting.set(el, callback);
  observer.observe(el);
  return () => {
    if (waiting.delete(el)) observer.unobserve(el);
  };
}
