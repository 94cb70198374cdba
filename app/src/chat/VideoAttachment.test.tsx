import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, render } from '@testing-library/preact';
import { installFakeIntersection, type FakeObserver } from './testIntersection';
import { VideoAttachment } from './VideoAttachment';

let fake: ReturnType<typeof installFakeIntersection>;
beforeEach(() => { fake = installFakeIntersection(); });
afterEach(() => {
  cleanup();
  fake.uninstall();
});

describe('VideoAttachment', () => {
  it('holds a place until it comes near the chat, then makes a video that loads nothing', async () => {
    const { container } = render(<div class="chat-body"><VideoAttachment src="https://x.example/v.mp4" /></div>);
    await act(() => {});
    expect(container.querySelector('video')).toBeNull();
    const slot = container.querySelector('.video-slot')!;
    const watcher: FakeObserver = fake.observers.find((o) => o.targets.has(slot))!;
    expect(watcher.options?.root).toBe(container.querySelector('.chat-body'));
    expect(watcher.options?.rootMargin).toMatch(/px/);

    await act(() => watcher.report(slot, false));
    expect(container.querySelector('video')).toBeNull();
    await act(() => watcher.report(slot, true));
    const video = container.querySelector('video')!;
    expect(video.className).toBe('video');
    expect(video.hasAttribute('controls')).toBe(true);
    expect(video.getAttribute('preload')).toBe('none');
    expect(video.getAttribute('src')).toBe('https://x.example/v.mp4');
    expect(container.querySelector('.video-slot')).toBeNull();
    expect(watcher.targets.size).toBe(0);
  });
});
