import { linkPieces } from './links';

/** Where an address may break: after a slash (not inside "//"), before "?" and "&", after "=". */
const ADDRESS_BREAK = /(?<=\/)(?!\/)|(?=[?&])|(?<==)/;

/**
 * The address as text with a line-break opportunity (<wbr>) at each of its separators, so a long
 * address wraps between its parts instead of leaving single characters on a line of their own.
 */
function appendBreakable(link: HTMLElement, address: string): void {
  address.split(ADDRESS_BREAK).forEach((part, i) => {
    if (i > 0) link.appendChild(document.createElement('wbr'));
    link.appendChild(document.createTextNode(part));
  });
}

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
      appendBreakable(link, piece.text);
      block.appendChild(link);
    } else {
      const span = document.createElement('span');
      span.textContent = piece.text;
      block.appendChild(span);
    }
  }
  return block;
}
