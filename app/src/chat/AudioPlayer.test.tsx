import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { AudioPlayer } from './AudioPlayer';
import { playsDirectly } from './mediaSource';
import { installFakeIntersection } from './testIntersection';

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function setMedia(audio: HTMLAudioElement, fields: Partial<Record<'duration' | 'currentTime', number>>) {
  for (const [key, value] of Object.entries(fields)) Object.defineProperty(audio, key, { configurable: true, value });
}

describe('audio player', () => {
  it('shows the length from metadata, the running time, and the time reached at the end', () => {
    const { container } = render(<AudioPlayer src="media/nota.opus" locale="es" />);
    const audio = container.querySelector('audio')!;
    const time = () => container.querySelector('.audio-time')!.textContent;
    const fill = () => (container.querySelector('.audio-fill') as HTMLElement).style.width;
    expect([audio.getAttribute('src'), audio.getAttribute('preload'), audio.hasAttribute('controls')])
      .toEqual(['media/nota.opus', 'metadata', false]);
    expect([time(), fill()]).toEqual(['0:00', '0%']);

    setMedia(audio, { duration: 75 });
    fireEvent(audio, new Event('loadedmetadata'));
    expect(time()).toBe('1:15');

    fireEvent(audio, new Event('play'));
    const button = screen.getByRole('button', { name: 'Pausar' });
    expect(button.textContent).toBe('❚❚');
    expect(time()).toBe('0:00');
    setMedia(audio, { currentTime: 30 });
    fireEvent(audio, new Event('timeupdate'));
    expect([time(), fill()]).toEqual(['0:30', '40%']);

    setMedia(audio, { currentTime: 75 });
    fireEvent(audio, new Event('timeupdate'));
    fireEvent(audio, new Event('ended'));
    expect(screen.getByRole('button', { name: 'Reproducir' }).textContent).toBe('▶');
    expect([time(), fill()]).toEqual(['1:15', '100%']);
  });

  it('shows 0:00 and an empty bar for a length it cannot know', () => {
    const { container } = render(<AudioPlayer src="media/nota.opus" locale="en" />);
    const audio = container.querySelector('audio')!;
    setMedia(audio, { duration: Number.POSITIVE_INFINITY });
    fireEvent(audio, new Event('loadedmetadata'));
    expect(container.querySelector('.audio-time')!.textContent).toBe('0:00');
    setMedia(audio, { currentTime: 12 });
    fireEvent(audio, new Event('timeupdate'));
    expect(container.querySelector('.audio-time')!.textContent).toBe('0:12');
    expect((container.querySelector('.audio-fill') as HTMLElement).style.width).toBe('0%');
    expect(screen.getByRole('button', { name: 'Play' })).toBeTruthy();
  });

  it('plays a file of the memory scheme from an object URL of its fetched bytes', async () => {
    const fetched: string[] = [];
    vi.stubGlobal('fetch', async (url: string) => {
      fetched.push(url);
      return { ok: true, status: 200, blob: async () => new Blob(['RIFF']) };
    });
    const created = vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:app/1');
    const revoked = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    const { container, unmount } = render(<AudioPlayer src="kivora://localhost/abc/nota.opus" locale="es" />);
    await waitFor(() => expect(container.querySelector('audio')!.getAttribute('src')).toBe('blob:app/1'));
    expect(fetched).toEqual(['kivora://localhost/abc/nota.opus']);
    expect(created).toHaveBeenCalledOnce();
    unmount();
    await waitFor(() => expect(revoked).toHaveBeenCalledWith('blob:app/1'));
    created.mockRestore();
    revoked.mockRestore();
  });
});

describe('which media sources play directly', () => {
  it.each([
    ['kivora://localhost/abc/a.opus', false],
    ['KIVORA://localhost/abc/a.opus', false],
    ['blob:http://x/1', true],
    ['https://x.example/a.opus', true],
    ['http://x.example/a.opus', true],
    ['media/a%20b.opus', true],
    ['./media/a.opus', true],
    ['data:audio/wav;base64,AA', true],
  ])('%s: %s', (url, direct) => expect(playsDirectly(url)).toBe(direct));
});

describe('audio player far from view', () => {
  it('is an empty box until it comes near the chat, then makes its controls and loads once in view', async () => {
    const fake = installFakeIntersection();
    const fetched: string[] = [];
    vi.stubGlobal('fetch', async (url: string) => {
      fetched.push(url);
      return { ok: true, status: 200, blob: async () => new Blob(['RIFF']) };
    });
    const created = vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:app/2');
    try {
      const { container } = render(<div class="chat-body"><AudioPlayer src="kivora://localhost/abc/nota.opus" locale="es" /></div>);
      await act(() => {});
      const box = container.querySelector('.audio')!;
      expect(box.childElementCount).toBe(0);
      const near = fake.observers.find((o) => o.targets.has(box))!;
      expect(near.options?.root).toBe(container.querySelector('.chat-body'));

      await act(() => near.report(box, true));
      expect(screen.getByRole('button', { name: 'Reproducir' })).toBeTruthy();
      expect(fetched).toEqual([]);
      const inView = fake.observers.find((o) => o !== near && o.targets.has(box))!;
      await act(() => inView.report(box, true));
      await waitFor(() => expect(box.querySelector('audio')!.getAttribute('src')).toBe('blob:app/2'));
      expect(fetched).toEqual(['kivora://localhost/abc/nota.opus']);
    } finally {
      created.mockRestore();
      fake.uninstall();
    }
  });
});
