import { useLayoutEffect, useRef } from 'preact/hooks';
import { chatShortcut, isMacPlatform, isTextField, type ChatShortcut } from './keyboard';

export type ChatKeyActions = Record<ChatShortcut, () => void>;

function platform(): string {
  const nav = navigator as Navigator & { userAgentData?: { platform?: string } };
  return nav.userAgentData?.platform || nav.platform || '';
}

/**
 * Listens for the chat's shortcuts on the window while `enabled` (no lightbox or sheet over the
 * chat). A handled key does only the chat's action, not the engine's own.
 */
export function useChatKeys(actions: ChatKeyActions, enabled: boolean): void {
  const latest = useRef(actions);
  latest.current = actions;

  // A layout effect: a lightbox or sheet that opens takes the keys before the next key press.
  useLayoutEffect(() => {
    if (!enabled) return;
    const mac = isMacPlatform(platform());
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.isComposing) return;
      const shortcut = chatShortcut(event, mac, isTextField(document.activeElement));
      if (shortcut === null) return;
      event.preventDefault();
      latest.current[shortcut]();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [enabled]);
}

/** Gives the open search bar's field the focus again, its text selected for a new query. */
export function focusSearchField(): void {
  const field = document.querySelector<HTMLInputElement>('.chat .searchbar input');
  field?.focus();
  field?.select();
}
