import { cleanup, fireEvent, render, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { attachment, message, resolver } from '../chat/testMessages';
import { InfoSheet } from './InfoSheet';

const messages = [
  message('2024-01-05T10:00:00', 'Ana', { kind: 'media', attachment: attachment('a.jpg', 'image') }),
  message('2024-01-06T10:00:00', 'Luis', { text: 'mira https://a.example/x' }),
  message('2024-03-02T10:00:00', 'Ana', { kind: 'media', attachment: attachment('menu.pdf', 'document') }),
  message('2024-03-02T10:05:00', 'Luis', { text: 'vale 👍' }),
];

function open(overrides: Partial<Parameters<typeof InfoSheet>[0]> = {}) {
  const props = {
    messages, media: resolver(['a.jpg', 'menu.pdf']), title: 'Nosotros', subtitle: 'desde 2024', locale: 'en' as const,
    onJumpToMessage: vi.fn(), onJumpToMonth: vi.fn(), onClose: vi.fn(), ...overrides,
  };
  const view = render(<InfoSheet {...props} />);
  return { ...props, container: view.container };
}

afterEach(cleanup);

const tab = (container: Element, id: string) => container.querySelector<HTMLButtonElement>(`[data-tab="${id}"]`)!;

describe('chat info sheet', () => {
  it('opens on the media tab under the chat title and subtitle', () => {
    const { container } = open();
    expect(container.querySelector('.info-sheet .info-title')?.textContent).toBe('Nosotros');
    expect(container.querySelector('.info-subtitle')?.textContent).toBe('desde 2024');
    expect([...container.querySelectorAll('[data-tab]')].map((b) => [b.getAttribute('data-tab'), b.getAttribute('aria-selected')]))
      .toEqual([['media', 'true'], ['links', 'false'], ['docs', 'false'], ['insights', 'false']]);
    expect(container.querySelector('.info-month-heading')?.textContent).toBe('January 2024');
    expect(container.querySelector('.info-media-item')?.getAttribute('data-message-id')).toBe(String(messages[0].id));
  });

  it.each([
    ['media', '.info-media-item', 0],
    ['links', '.info-link', 1],
    ['docs', '.info-doc', 2],
  ])('jumps from a %s item to its message', (id, selector, index) => {
    const { container, onJumpToMessage } = open();
    fireEvent.click(tab(container, id));
    expect(tab(container, id).getAttribute('aria-selected')).toBe('true');
    fireEvent.click(container.querySelector(selector)!);
    expect(onJumpToMessage).toHaveBeenCalledWith(messages[index].id);
  });

  it('shows the insights once worked out, and a month bar jumps to its month', async () => {
    const { container, onJumpToMonth } = open();
    fireEvent.click(tab(container, 'insights'));
    await waitFor(() => expect(container.querySelector('.info-sender')).not.toBeNull());
    // Without workers (as here) the figures are worked out on the page in short slices.
    expect(container.querySelector('.info-insights')?.getAttribute('data-computed-by')).toBe('slices');
    expect([...container.querySelectorAll('.info-sender')].map((r) => [r.getAttribute('data-sender'), r.getAttribute('data-count')]))
      .toEqual([['Ana', '2'], ['Luis', '2']]);
    expect([...container.querySelectorAll('.info-month')].map((b) => b.getAttribute('data-count'))).toEqual(['2', '0', '2']);
    expect(container.querySelectorAll('.info-hour')).toHaveLength(168);
    expect(container.querySelector('.info-emoji')?.getAttribute('data-emoji')).toBe('👍');
    fireEvent.click(container.querySelector('[data-month="2024-02"]')!);
    expect(onJumpToMonth).not.toHaveBeenCalled();
    fireEvent.click(container.querySelector('[data-month="2024-03"]')!);
    expect(onJumpToMonth).toHaveBeenCalledWith('2024-03');
  });

  it('closes with Escape, the close button and a click outside, not with a click inside', () => {
    const { container, onClose } = open();
    fireEvent.click(container.querySelector('.info-sheet')!);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.click(container.querySelector('.info-close')!);
    expect(container.querySelector('.info-close')?.getAttribute('aria-label')).toBe('Close');
    fireEvent.click(container.querySelector('.info-overlay')!);
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('starts on the open tab, moves between tabs with the arrow keys and gives the focus back on closing', () => {
    const opener = document.createElement('button');
    document.body.append(opener);
    opener.focus();
    const { container } = open();
    expect(document.activeElement).toBe(tab(container, 'media'));
    fireEvent.keyDown(tab(container, 'media'), { key: 'ArrowLeft' });
    expect(document.activeElement).toBe(tab(container, 'insights'));
    expect(tab(container, 'insights').getAttribute('aria-selected')).toBe('true');
    fireEvent.keyDown(tab(container, 'insights'), { key: 'Home' });
    fireEvent.keyDown(tab(container, 'media'), { key: 'ArrowRight' });
    expect(tab(container, 'links').getAttribute('aria-selected')).toBe('true');
    cleanup();
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });

  it('says so when a list is empty, and when there is nothing to count', async () => {
    const notices = [message('2024-01-05T10:00:00', null, { kind: 'system', text: 'Ana created the group' })];
    const { container } = open({ messages: notices, subtitle: null });
    expect(container.querySelector('.info-subtitle')).toBeNull();
    const shown = () => container.querySelector('.info-empty')?.textContent;
    expect(shown()).toBe('No photos, videos or stickers in this chat.');
    fireEvent.click(tab(container, 'links'));
    expect(shown()).toBe('No links in this chat.');
    fireEvent.click(tab(container, 'docs'));
    expect(shown()).toBe('No documents in this chat.');
    fireEvent.click(tab(container, 'insights'));
    await waitFor(() => expect(shown()).toBe('This chat has no messages yet.'));
  });
});
