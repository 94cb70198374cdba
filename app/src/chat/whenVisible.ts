// One shared IntersectionObserver for every element that waits to come into view, instead of
// one observer per audio note.

type Callback = () => void;

const waiting = new Map<Element, Callback>();
let observer: IntersectionObserver | null = null;

function shared(): IntersectionObserver {
  observer ??= new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      const callback = waiting.get(entry.target);
      observer?.unobserve(entry.target);
      waiting.delete(entry.target);
      callback?.();
    }
  });
  return observer;
}

/** Calls `callback` once, the first time `el` comes near the viewport; returns a cancel function. */
export function whenVisible(el: Element, callback: Callback): () => void {
  if (typeof IntersectionObserver === 'undefined') {
    callback();
    return () => {};
  }
  waiting.set(el, callback);
  shared().observe(el);
  return () => {
    if (waiting.delete(el)) observer?.unobserve(el);
  };
}
