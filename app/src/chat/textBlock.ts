import { linkPieces } from './links';

/** A message text as plain and link pieces, every piece inserted as text. */
export function textBlock(text: string): HTMLElement {
  const block = document.createElement('div');
  block.className = 'text';
  for (const piece of linkPieces(text)) {
    if (piece.link) {
      const link = document.createElement('a');
      link.href = piece.text;
      link.target = '_blank';
      link.rel = 'noopener noreferrer';
      link.textContent = piece.text;
      block.appendChild(link);
    } else {
      const span = document.createElement('span');
      span.textContent = piece.text;
      block.appendChild(span);
    }
  }
  return block;
}
