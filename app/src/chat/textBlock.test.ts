import { describe, expect, it } from 'vitest';
import { textBlock } from './textBlock';

describe('textBlock', () => {
  it('lets a long address break only at its separators, keeping its text and target whole', () => {
    const address = 'https://example.org/a/very-long-path/page?query=one&two=2';
    const block = textBlock(`mira ${address} ya`);
    const link = block.querySelector('a')!;
    expect(link.textContent).toBe(address);
    expect(link.getAttribute('href')).toBe(address);
    const parts = [...link.childNodes].map((node) => (node.nodeName === 'WBR' ? '|' : node.textContent)).join('');
    expect(parts).toBe('https://|example.org/|a/|very-long-path/|page|?query=|one|&two=|2');
    expect(block.textContent).toBe(`mira ${address} ya`);
  });
});
