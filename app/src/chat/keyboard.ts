// The chat's keyboard shortcuts: find (Ctrl+F, or Cmd+F on a Mac), next and previous hit (F3,
// Shift+F3), and the start and end of the conversation (Home, End) when no field takes the keys.

export type ChatShortcut = 'find' | 'next-hit' | 'previous-hit' | 'start' | 'end';

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

/** Mac keyboards use Command where the others use Control. */
export function isMacPlatform(platform: string): boolean {
  return /mac|iphone|ipad|ipod/i.test(platform);
}

const NON_TEXT_INPUTS = new Set(['button', 'checkbox', 'color', 'file', 'image', 'radio', 'range', 'reset', 'submit']);

/** True for an element that uses Home and End itself (text inputs, text areas, lists, editable content). */
export function isTextField(element: Element | null): boolean {
  if (!element) return false;
  const tag = element.tagName.toLowerCase();
  if (tag === 'input') return !NON_TEXT_INPUTS.has((element as HTMLInputElement).type);
  if (tag === 'textarea' || tag === 'select') return true;
  return (element as HTMLElement).isContentEditable === true;
}

export function chatShortcut(press: KeyPress, mac: boolean, inTextField: boolean): ChatShortcut | null {
  const command = mac ? press.metaKey && !press.ctrlKey : press.ctrlKey && !press.metaKey;
  const plain = !press.ctrlKey && !press.metaKey && !press.altKey;
  if (command && !press.altKey && !press.shiftKey && press.key.toLowerCase() === 'f') return 'find';
  if (plain && press.key === 'F3') return press.shiftKey ? 'previous-hit' : 'next-hit';
  if (plain && !press.shiftKey && !inTextField) {
    if (press.key === 'Home') return 'start';
    if (press.key === 'End') return 'end';
  }
  return null;
}
