// The one DOM helper of the directly built message markup.

/** A new element with its class (none when empty) and, when given, its text, inserted as text. */
export function element(tag: string, className: string, text?: string): HTMLElement {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}
