// A block's messages before their rows are drawn: one empty element each, carrying only the
// message's id. They are written as one piece of markup per block, so that the parser makes them
// without script touching any of them: in WebKit an element script has touched keeps a wrapper
// for as long as it stays in the document.
import type { Message } from '../records';

const ESCAPES: Record<string, string> = { '&': '&amp;', '"': '&quot;', '<': '&lt;', '>': '&gt;' };

/** The id as an attribute value: ids come from the memory file and may hold anything. */
function attributeValue(id: Message['id']): string {
  return typeof id === 'number' ? String(id) : id.replace(/[&"<>]/g, (c) => ESCAPES[c]);
}

/** Appends an empty element with the id `m<id>` to `block` for each message, in order. */
export function appendRowStubs(block: Element, messages: readonly Message[]): void {
  let markup = '';
  for (const msg of messages) markup += `<div id="m${attributeValue(msg.id)}"></div>`;
  block.insertAdjacentHTML('beforeend', markup);
}
