// A stand-in IntersectionObserver for jsdom, which has none: tests see what each observer watches
// and tell it what came into or went out of view.

export interface FakeObserver {
  options?: IntersectionObserverInit;
  targets: Set<Element>;
  report: (target: Element, isIntersecting: boolean) => void;
}

export function installFakeIntersection(): { observers: FakeObserver[]; uninstall: () => void } {
  const observers: FakeObserver[] = [];
  globalThis.IntersectionObserver = class {
    private readonly fake: FakeObserver;
    constructor(
      callback: (entries: Array<{ target: Element; isIntersecting: boolean; boundingClientRect: DOMRect }>) => void,
      options?: IntersectionObserverInit,
    ) {
      const targets = new Set<Element>();
      this.fake = {
        options,
        targets,
        report: (target, isIntersecting) => callback([{ target, isIntersecting, boundingClientRect: target.getBoundingClientRect() }]),
      };
      observers.push(this.fake);
    }
    observe(el: Element) { this.fake.targets.add(el); }
    unobserve(el: Element) { this.fake.targets.delete(el); }
    disconnect() { this.fake.targets.clear(); }
  } as unknown as typeof IntersectionObserver;
  return {
    observers,
    uninstall: () => { delete (globalThis as { IntersectionObserver?: unknown }).IntersectionObserver; },
  };
}
