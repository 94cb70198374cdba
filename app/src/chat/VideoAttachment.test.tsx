import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/preact';
import { installFakeIntersection, type FakeObserver } from './testIntersection';
import { VideoAttachment } from './VideoAttachment';

let fake: ReturnType<typeof installFakeIntersection>;
beforeEach(() => { fake = installFakeIntersection(); });
afterEach(() => {
  cleanup();
  fake.uninstall();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** Renders the video and brings it near the chat. */
async function nearVideo(src: string) {
  const { container } = render(<div class="chat-body"><VideoAttachment src={src} fileName="clip.mp4" locale="es" /></div>);
  await act(() => {});
  const slot = container.querySelector('.video-slot')!;
  await act(() => fake.observers.find((o) => o.targets.has(slot))!.report(slot, true));
  return container;
}

describe('VideoAttachment', () => {
  it('holds a place until it comes near the chat, then makes a video that loads nothing', async () => {
    const { container } = render(<div class="chat-body"><VideoAttachment src="https://x.example/v.mp4" fileName="v.mp4" locale="es" /></div>);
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

  it('fetches a memory-scheme video on the first press, sets its source once and plays it', async () => {
    vi.stubGlobal('fetch', async () => ({ ok: true, status: 200, blob: async () => new Blob(['mp4']) }));
    vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:app/v');
    const container = await nearVideo('kivora://localhost/abc/clip.mp4');
    const video = container.querySelector('video')!;
    expect(video.hasAttribute('src')).toBe(false);
    const sources: (string | null)[] = [];
    new MutationObserver(() => sources.push(video.getAttribute('src'))).observe(video, { attributeFilter: ['src'] });
    const play = vi.spyOn(video, 'play').mockResolvedValue(undefined);
    fireEvent(video, new Event('play'));
    fireEvent(video, new Event('play'));
    await waitFor(() => expect(play).toHaveBeenCalledOnce());
    expect(video.getAttribute('src')).toBe('blob:app/v');
    expect(sources).toEqual(['blob:app/v']);
  });

  // An MP4 holding nothing but its type box: cut before its index.
  const ftypOnly = new Uint8Array([0, 0, 0, 16, 0x66, 0x74, 0x79, 0x70, 0x69, 0x73, 0x6f, 0x6d, 0, 0, 2, 0]);
  it.each([
    ['the engine cannot decode it', 'https://x.example/clip.mp4', true, { ok: false, status: 404 }],
    ['it cannot be fetched', 'kivora://localhost/abc/clip.mp4', false, { ok: false, status: 404 }],
    ['it is empty', 'kivora://localhost/abc/clip.mp4', false, { ok: true, status: 200, blob: async () => new Blob([]) }],
    ['it was cut before its index', 'kivora://localhost/abc/clip.mp4', false, { ok: true, status: 200, blob: async () => new Blob([ftypOnly]) }],
  ])('shows the can\'t-play state with a save link when %s', async (_, src, decodeError, response) => {
    vi.stubGlobal('fetch', async () => response);
    const created = vi.spyOn(URL, 'createObjectURL');
    const container = await nearVideo(src);
    fireEvent(container.querySelector('video')!, new Event(decodeError ? 'error' : 'play'));
    await waitFor(() => expect(container.querySelector('.media-unplayable')).not.toBeNull());
    expect(container.querySelector('video')).toBeNull();
    expect(container.querySelector('.media-unplayable-name')!.textContent).toBe('clip.mp4');
    const save = container.querySelector('a.media-save')!;
    expect([save.getAttribute('href'), save.getAttribute('download')]).toEqual([src, 'clip.mp4']);
    expect(created).not.toHaveBeenCalled();
  });
});
