// Marks the matched characters inside one message's text, working on that element's text nodes
// alone so that nothing else of the conversation is drawn again. Everything is built from text
// nodes and `mark` elements; the text is never parsed as markup.
import { matchRanges, type TextRange } from './highlight';
import { SHOWN_TEXT_CLASSES } from './kinds/kindContent';

/** A bubble's pieces that show text search finds: its text block, and what a poll, place, call … shows. */
const BUBBLE_TEXTS = [':scope > .bubble > .text', ...SHOWN_TEXT_CLASSES.map((name) => `:scope > .bubble .${name}`)].join(', ');

/** The elements that hold a message's texts: a bubble's shown pieces, or a system notice's label. */
export function messageTextElements(message: Element): Element[] {
  if (message.classList.contains('system')) return [...message.querySelectorAll(':scope > span')];
  return [...message.querySelectorAll(BUBBLE_TEXTS)];
}

function textNodesOf(element: Element): Text[] {
  const walker = element.ownerDocument.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const nodes: Text[] = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node as Text);
  return nodes;
}

/** The node's text cut at the ranges that overlap it (given relative to the whole text). */
function splitNode(node: Text, offset: number, ranges: readonly TextRange[]): Node[] | null {
  const text = node.data;
  const doc = node.ownerDocument;
  const parts: Node[] = [];
  let at = 0;
  for (const [start, end] of ranges) {
    const from = Math.max(start - offset, 0);
    const to = Math.min(end - offset, text.length);
    if (to <= from || to <= at) continue;
    if (from > at) parts.push(doc.createTextNode(text.slice(at, from)));
    const mark = doc.createElement('mark');
    mark.appendChild(doc.createTextNode(text.slice(Math.max(from, at), to)));
    parts.push(mark);
    at = to;
  }
  if (parts.length === 0) return null;
  if (at < text.length) parts.push(doc.createTextNode(text.slice(at)));
  return parts;
}

/**
 * Wraps every match of the folded needle in the element's text in a `mark`. Returns the undo,
 * which puts the very same text nodes back.
 */
export function highlightMatches(element: Element, needle: string): () => void {
  const nodes = textNodesOf(element);
  const ranges = matchRanges(nodes.map((node) => node.data).join(''), needle);
  const replaced: Array<{ original: Text; parts: Node[] }> = [];
  let offset = 0;
  for (const node of nodes) {
    const parts = ranges.length > 0 ? splitNode(node, offset, ranges) : null;
    offset += node.data.length;
    if (!parts || !node.parentNode) continue;
    const parent = node.parentNode;
    for (const part of parts) parent.insertBefore(part, node);
    parent.removeChild(node);
    replaced.push({ original: node, parts });
  }
  return () => {
    for (const { original, parts } of replaced) {
      const parent = parts[0].parentNode;
      if (!parent) continue;
      parent.insertBefore(original, parts[0]);
      for (const part of parts) part.parentNode?.removeChild(part);
    }
    replaced.length = 0;
  };
}
