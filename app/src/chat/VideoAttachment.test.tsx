import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, render } from '@testing-library/preact';
import { VideoAttachment } from './VideoAttachment';

type Entry = { target: Element; isIntersecting: boolean };
const observers: { callback: (entries: Entry[]) => void; options?: IntersectionObserverInit; targets: Set<Element> }[] = [];

beforeEach(() => {
  observers.length = 0;
  globalThis.IntersectionObserver = class {
    private readonly record;
    constructor(callback: (entries: Entry[]) => void, options?: IntersectionObserverInit) {
      this.record = { callback, options, targets: new Set<Element>() };
      observers.push(this.record);
    }
    observe(el: Element) { this.record.targets.add(el); }
    unobserve(el: Element) { this.record.targets.delete(el); }
    disconnect() { this.record.targets.clear(); }
  } as unknown as typeof IntersectionObserver;
});
afterEach(() => {
  cleanup();
  delete (globalThis as { IntersectionObserver?: unknown }).IntersectionObserver;
});

describe('VideoAttachment', () => {
  it('holds a place until it comes near the chat, then makes a video that loads nothing', async () => {
    const { container } = render(<div class="chat-body"><VideoAttachment src="https://x.example/v.mp4" /></div>);
    await act(() => {});
    expect(container.querySelector('video')).toBeNull();
    const slot = container.querySelector('.video-slot')!;
    const watcher = observers.find((o) => o.targets.has(slot))!;
    expect(watcher.options?.root).toBe(container.querySelector('.chat-body'));
    expect(watcher.options?.rootMargin).toMatch(/px/);

    await act(() => watcher.callback([{ target: slot, isIntersecting: false }]));
    expect(container.querySelector('video')).toBeNull();
    await act(() => watcher.callback([{ target: slot, isIntersecting: true }]));
    const video = container.querySelector('video')!;
    expect(video.className).toBe('video');
    expect(video.hasAttribute('controls')).toBe(true);
    expect(video.getAttribute('preload')).toBe('none');
    expect(video.getAttribute('src')).toBe('https://x.example/v.mp4');
    expect(container.querySelector('.video-slot')).toBeNull();
    expect(watcher.targets.size).toBe(0);
  });
});
