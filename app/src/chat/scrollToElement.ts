// Scrolls an element of the chat into the middle of its scrolling container, optionally
// flashing it so that the reader sees which message a search landed on.

/** How long the "flash" class stays on; the stylesheet's flash ring runs exactly this long. */
export const FLASH_MS = 1300;

const flashTimers = new WeakMap<Element, ReturnType<typeof setTimeout>>();

export function scrollToElement(id: string, flash: boolean): void {
  const el = document.getElementById(id);
  if (!el) return;
  el.scrollIntoView({ behavior: 'smooth', block: 'center' });
  if (!flash) return;
  const running = flashTimers.get(el);
  if (running !== undefined) {
    // Restart the ring for a second hit on the same message.
    clearTimeout(running);
    el.classList.remove('flash');
    void (el as HTMLElement).offsetWidth;
  }
  el.classList.add('flash');
  flashTimers.set(el, setTimeout(() => {
    el.classList.remove('flash');
    flashTimers.delete(el);
  }, FLASH_MS));
}
