import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { AudioPlayer } from './AudioPlayer';
import { playsDirectly } from './mediaSource';
import { installFakeIntersection } from './testIntersection';

const stated = vi.hoisted(() => ({ seconds: null as number | null }));
vi.mock('./containerLength', () => ({ containerLength: async () => stated.seconds }));

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  stated.seconds = null;
});

/** Gives the element what the engine reports for a file with one sound track. */
function setMedia(audio: HTMLAudioElement, fields: Partial<Record<'duration' | 'currentTime', number>>) {
  Object.defineProperty(audio, 'audioTracks', { configurable: true, value: { length: 1 } });
  for (const [key, value] of Object.entries(fields)) Object.defineProperty(audio, key, { configurable: true, value });
}

describe('audio player', () => {
  it('shows the length from metadata, the running time, and the time reached at the end', () => {
    const { container } = render(<AudioPlayer src="media/nota.opus" fileName="nota.opus" locale="es" />);
    const audio = container.querySelector('audio')!;
    const time = () => container.querySelector('.audio-time')!.textContent;
    const fill = () => (container.querySelector('.audio-fill') as HTMLElement).style.width;
    expect([audio.getAttribute('src'), audio.getAttribute('preload'), audio.hasAttribute('controls')])
      .toEqual(['media/nota.opus', 'metadata', false]);
    expect([time(), fill()]).toEqual(['–:––', '0%']);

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

  it('shows no length and an empty bar for a length it cannot know', () => {
    const { container } = render(<AudioPlayer src="media/nota.opus" fileName="nota.opus" locale="en" />);
    const audio = container.querySelector('audio')!;
    setMedia(audio, { duration: Number.POSITIVE_INFINITY });
    fireEvent(audio, new Event('loadedmetadata'));
    expect(container.querySelector('.audio-time')!.textContent).toBe('–:––');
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
    const { container, unmount } = render(<AudioPlayer src="kivora://localhost/abc/nota.opus" fileName="nota.opus" locale="es" />);
    await waitFor(() => expect(container.querySelector('audio')!.getAttribute('src')).toBe('blob:app/1'));
    expect(fetched).toEqual(['kivora://localhost/abc/nota.opus']);
    expect(created).toHaveBeenCalledOnce();
    unmount();
    await waitFor(() => expect(revoked).toHaveBeenCalledWith('blob:app/1'));
    created.mockRestore();
    revoked.mockRestore();
  });
});

describe('audio player length', () => {
  const time = (container: Element) => container.querySelector('.audio-time')!.textContent;
  const fill = (container: Element) => (container.querySelector('.audio-fill') as HTMLElement).style.width;

  it('follows the engine when its figure changes, and never fills past the bar', () => {
    const { container } = render(<AudioPlayer src="media/nota.mp3" fileName="nota.mp3" locale="es" />);
    const audio = container.querySelector('audio')!;
    setMedia(audio, { duration: 1.59 });
    fireEvent(audio, new Event('loadedmetadata'));
    expect(time(container)).toBe('0:01');
    setMedia(audio, { duration: 3.2 });
    fireEvent(audio, new Event('durationchange'));
    expect(time(container)).toBe('0:03');
    setMedia(audio, { currentTime: 4.5 });
    fireEvent(audio, new Event('timeupdate'));
    expect([time(container), fill(container)]).toEqual(['0:03', '100%']);
  });

  it.each([
    ['the container states one', 3, 1.59, '0:03'],
    ['the container states none', null, 5, '0:05'],
  ])('takes the fetched file\'s length when %s', async (_, fromFile, fromEngine, shown) => {
    stated.seconds = fromFile;
    vi.stubGlobal('fetch', async () => ({ ok: true, status: 200, blob: async () => new Blob(['OggS']) }));
    const created = vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:app/3');
    try {
      const { container } = render(<AudioPlayer src="kivora://localhost/abc/nota.opus" fileName="nota.opus" locale="es" />);
      await waitFor(() => expect(container.querySelector('audio')!.getAttribute('src')).toBe('blob:app/3'));
      const audio = container.querySelector('audio')!;
      setMedia(audio, { duration: fromEngine });
      fireEvent(audio, new Event('loadedmetadata'));
      await waitFor(() => expect(time(container)).toBe(shown));
    } finally {
      created.mockRestore();
    }
  });
});

describe('audio player for a file it cannot play', () => {
  const unplayable = (container: Element) => {
    const box = container.querySelector('.media-unplayable');
    const save = box?.querySelector('a.media-save');
    return box && {
      text: box.querySelector('.media-unplayable-text')!.textContent,
      name: box.querySelector('.media-unplayable-name')!.textContent,
      save: [save?.getAttribute('href'), save?.getAttribute('download'), save?.textContent],
      player: container.querySelector('audio, .audio-btn') !== null,
    };
  };

  it('says so, with the file name and a save link, when the engine cannot decode it', () => {
    const { container } = render(<AudioPlayer src="media/nota.wav" fileName="nota.wav" locale="en" />);
    expect(unplayable(container)).toBeNull();
    fireEvent(container.querySelector('audio')!, new Event('error'));
    expect(unplayable(container)).toEqual({
      text: "Can't play this file", name: 'nota.wav', save: ['media/nota.wav', 'nota.wav', 'Save file'], player: false,
    });
  });

  it('says so when the engine finds no sound track in it', () => {
    const { container } = render(<AudioPlayer src="media/foto.mp3" fileName="foto.mp3" locale="es" />);
    const audio = container.querySelector('audio')!;
    Object.defineProperty(audio, 'audioTracks', { configurable: true, value: { length: 0 } });
    fireEvent(audio, new Event('loadedmetadata'));
    expect(unplayable(container)?.name).toBe('foto.mp3');
  });

  it.each([
    ['cannot be fetched', { ok: false, status: 404 }],
    ['is empty', { ok: true, status: 200, blob: async () => new Blob([]) }],
  ])('says so when the file %s', async (_, response) => {
    vi.stubGlobal('fetch', async () => response);
    const { container } = render(<AudioPlayer src="kivora://localhost/abc/nota.opus" fileName="nota.opus" locale="es" />);
    await waitFor(() => expect(unplayable(container)).toEqual({
      text: 'No se puede reproducir este archivo',
      name: 'nota.opus',
      save: ['kivora://localhost/abc/nota.opus', 'nota.opus', 'Guardar archivo'],
      player: false,
    }));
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
      const { container } = render(<div class="chat-body"><AudioPlayer src="kivora://localhost/abc/nota.opus" fileName="nota.opus" locale="es" /></div>);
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
