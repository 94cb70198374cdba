import { afterEach, describe, expect, it, vi } from 'vitest';
import { soon } from './soon';
import { warmChatText } from './textWarmup';

afterEach(() => {
  vi.restoreAllMocks();
  document.body.textContent = '';
});

/** Every sample the warm-up lays out, and whether it was in the document when it was measured. */
function watchLayouts() {
  const measured: { attached: boolean; html: string }[] = [];
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    measured.push({ attached: this.isConnected, html: this.innerHTML });
    return 0;
  });
  return measured;
}

describe('warmChatText', () => {
  it('lays out a hidden sample of each chat text style, one a task, and leaves nothing behind', async () => {
    const measured = watchLayouts();
    warmChatText();
    expect(measured).toEqual([]);
    await vi.waitFor(() => expect(measured.length).toBe(5), { timeout: 2000, interval: 5 });
    expect(measured.every((m) => m.attached)).toBe(true);
    expect(measured.map((m) => m.html).join('')).toContain('class="bubble in"');
    expect(document.body.children.length).toBe(0);
  });

  it('does nothing once a chat is shown', async () => {
    const measured = watchLayouts();
    const chat = document.createElement('div');
    chat.className = 'chat';
    document.body.appendChild(chat);
    warmChatText();
    // The shared queue runs in order: once this task has run, so has the warm-up's first.
    await new Promise<void>((resolve) => soon(resolve));
    expect(measured).toEqual([]);
    expect(document.body.children.length).toBe(1);
  });
});
