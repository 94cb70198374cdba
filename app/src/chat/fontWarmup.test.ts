import { describe, expect, it, vi } from 'vitest';
import { warmChatFonts } from './fontWarmup';

describe('warmChatFonts', () => {
  it('lays a sample out once per page and leaves the document as it was', () => {
    document.body.innerHTML = '<main id="app"></main>';
    const measured = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect');
    warmChatFonts();
    warmChatFonts();
    expect(measured).toHaveBeenCalledTimes(1);
    expect(measured.mock.contexts[0]).toBeInstanceOf(HTMLDivElement);
    expect((measured.mock.contexts[0] as HTMLElement).textContent).toMatch(/Año.*😂/);
    expect(document.body.innerHTML).toBe('<main id="app"></main>');
    measured.mockRestore();
  });
});
