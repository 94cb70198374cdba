import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Message } from '../records';
import { ChatView, type ChatViewProps } from './ChatView';
import { attachment, message, resolver } from './testMessages';

beforeEach(() => {
  // jsdom has no layout or scrolling.
  Element.prototype.scrollIntoView = function () {};
  Element.prototype.scrollTo = function () {};
});
afterEach(cleanup);

function show(messages: Message[], extra: Partial<ChatViewProps> = {}) {
  const props: ChatViewProps = {
    messages,
    media: resolver(['uno.jpg', 'dos.jpg', 'tres.jpg', 'pegatina.webp', 'nota.opus']),
    meSender: 'Yo',
    baseConfig: { title: 'Nosotros' },
    settings: {},
    locale: 'es',
    skin: 'classic',
    carriedThemes: [],
    participants: [],
    onSettings: () => {},
    ...extra,
  };
  return render(<ChatView {...props} />);
}

const conversation = (): Message[] => [
  message('2021-01-05T09:00:00', 'Ana', { id: 'c1', text: 'Vamos al Café Central' }),
  message('2021-01-05T09:01:00', 'Yo', { id: 'c2', kind: 'media', attachment: attachment('uno.jpg', 'image') }),
  message('2021-01-05T09:02:00', 'Ana', { id: 'c3', kind: 'media', attachment: attachment('pegatina.webp', 'sticker') }),
  message('2021-01-05T09:03:00', 'Yo', { id: 'c4', text: 'me encanta ese cafe, el cafe de siempre' }),
  message('2021-01-05T09:04:00', 'Ana', { id: 'c5', kind: 'media', attachment: attachment('dos.jpg', 'image'), text: 'otro café' }),
  message('2021-01-05T09:05:00', 'Ana', { id: 'c6', kind: 'media', attachment: attachment('nota.opus', 'audio') }),
  message('2021-01-05T09:06:00', 'Yo', { id: 'c7', kind: 'media', attachment: attachment('tres.jpg', 'image') }),
];

const key = (init: KeyboardEventInit) => act(() => {
  window.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
});

describe('chat keyboard', () => {
  it('opens the search with Ctrl+F, steps with F3 and Shift+F3, and focuses the open field again', async () => {
    const { container } = show(conversation());
    key({ key: 'f', ctrlKey: true });
    const field = container.querySelector<HTMLInputElement>('.searchbar input')!;
    expect(document.activeElement).toBe(field);
    fireEvent.input(field, { target: { value: 'cafe' } });
    expect(container.querySelector('.search-count')!.textContent).toBe('1/3');
    key({ key: 'F3' });
    expect(container.querySelector('.search-count')!.textContent).toBe('2/3');
    key({ key: 'F3', shiftKey: true });
    key({ key: 'F3', shiftKey: true });
    expect(container.querySelector('.search-count')!.textContent).toBe('3/3');
    field.blur();
    key({ key: 'f', ctrlKey: true });
    expect(document.activeElement).toBe(field);
    expect(container.querySelectorAll('.searchbar')).toHaveLength(1);
  });

  it('does nothing with F3 while the search is closed and leaves Home and End to a focused field', () => {
    const { container } = show(conversation());
    const body = container.querySelector<HTMLElement>('.chat-body')!;
    const calls: unknown[] = [];
    body.scrollTo = ((options: ScrollToOptions) => calls.push(options)) as typeof body.scrollTo;
    key({ key: 'F3' });
    expect(container.querySelector('.searchbar')).toBeNull();
    key({ key: 'Home' });
    expect(calls).toEqual([{ top: 0, behavior: 'smooth' }]);
    key({ key: 'f', ctrlKey: true });
    key({ key: 'Home' });
    expect(calls).toHaveLength(1);
  });
});

describe('current hit highlight', () => {
  it('marks the hit in its bubble, follows next and previous, and keeps every list element', () => {
    const { container } = show(conversation());
    const list = container.querySelector('.messages')!;
    const before = [...list.querySelectorAll('*')].filter((el) => el.tagName !== 'MARK');
    fireEvent.click(container.querySelector('.hbtn[aria-label="Buscar"]')!);
    const field = container.querySelector<HTMLInputElement>('.searchbar input')!;
    fireEvent.input(field, { target: { value: 'cafe' } });
    const marks = () => [...list.querySelectorAll('mark')].map((m) => `${m.closest('[id]')!.id}:${m.textContent}`);
    expect(marks()).toEqual(['mc1:Café']);
    fireEvent.click(container.querySelector('.search-nav[aria-label="Siguiente"]')!);
    expect(marks()).toEqual(['mc4:cafe', 'mc4:cafe']);
    fireEvent.click(container.querySelector('.search-nav[aria-label="Siguiente"]')!);
    expect(marks()).toEqual(['mc5:café']);
    fireEvent.click(container.querySelector('.search-nav[aria-label="Anterior"]')!);
    expect(marks()).toEqual(['mc4:cafe', 'mc4:cafe']);
    fireEvent.click(container.querySelector('.search-close')!);
    expect(marks()).toEqual([]);
    expect([...list.querySelectorAll('*')]).toEqual(before);
  });
});

describe('photo gallery', () => {
  it('moves through the photos (not the sticker) with the arrows and stops at the ends', async () => {
    const { container } = show(conversation());
    fireEvent.click(container.querySelector('#mc5 img.photo')!);
    const state = () => ({
      src: container.querySelector('.lightbox > img')!.getAttribute('src'),
      count: container.querySelector('.lightbox-count')!.textContent,
    });
    expect(state()).toEqual({ src: 'media/dos.jpg', count: '2 / 3' });
    key({ key: 'ArrowRight' });
    key({ key: 'ArrowRight' });
    expect(state()).toEqual({ src: 'media/tres.jpg', count: '3 / 3' });
    key({ key: 'ArrowLeft' });
    key({ key: 'ArrowLeft' });
    key({ key: 'ArrowLeft' });
    expect(state()).toEqual({ src: 'media/uno.jpg', count: '1 / 3' });
    key({ key: 'Escape' });
    await waitFor(() => expect(container.querySelector('.lightbox')).toBeNull());
  });

  it('shows no gallery controls for a chat with one photo', () => {
    const { container } = show(conversation().filter((m) => m.id !== 'c5' && m.id !== 'c7'));
    fireEvent.click(container.querySelector('#mc2 img.photo')!);
    expect(container.querySelector('.lightbox')).not.toBeNull();
    expect(container.querySelector('.lightbox-nav, .lightbox-count')).toBeNull();
  });

  it('ignores Ctrl+F while a photo is enlarged', () => {
    const { container } = show(conversation());
    fireEvent.click(container.querySelector('#mc2 img.photo')!);
    key({ key: 'f', ctrlKey: true });
    expect(container.querySelector('.searchbar')).toBeNull();
  });
});

describe('voice note speed', () => {
  it('gives each audio player its own speed chip', () => {
    const { container } = show(conversation());
    const chip = container.querySelector<HTMLButtonElement>('#mc6 .audio .audio-speed')!;
    expect(chip.textContent).toBe('1×');
    fireEvent.click(chip);
    expect(chip.textContent).toBe('1,5×');
    expect(container.querySelector<HTMLAudioElement>('#mc6 audio')!.playbackRate).toBe(1.5);
  });
});
