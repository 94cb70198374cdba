import { describe, expect, it } from 'vitest';
import { highlightMatches, messageTextElements } from './highlightDom';
import { textBlock } from './textBlock';

function row(text: string): HTMLElement {
  const el = document.createElement('div');
  el.className = 'row in';
  const bubble = document.createElement('div');
  bubble.className = 'bubble in';
  bubble.appendChild(textBlock(text));
  const meta = document.createElement('div');
  meta.className = 'meta';
  meta.textContent = '09:00';
  bubble.appendChild(meta);
  el.appendChild(bubble);
  return el;
}

const marks = (el: Element) => [...el.querySelectorAll('mark')].map((m) => m.textContent);

describe('highlightMatches', () => {
  it('marks the original characters of every match and nothing outside the text block', () => {
    const message = row('Vamos al Café Central, el café de siempre');
    const block = messageTextElements(message)[0];
    highlightMatches(block, 'cafe');
    expect(marks(message)).toEqual(['Café', 'café']);
    expect(block.textContent).toBe('Vamos al Café Central, el café de siempre');
    expect(message.querySelector('.meta')!.textContent).toBe('09:00');
  });

  it('puts the very same nodes back when undone', () => {
    const message = row('hola https://example.com/cafe, ¿café?');
    const block = messageTextElements(message)[0];
    const before = [...block.childNodes].map((piece) => [piece, piece.firstChild]);
    const undo = highlightMatches(block, 'cafe');
    expect(marks(message)).toEqual(['cafe', 'café']);
    // The link keeps its element and target; only its text is split around the mark.
    expect(block.querySelector('a')!.getAttribute('href')).toBe('https://example.com/cafe,');
    undo();
    expect(block.querySelectorAll('mark')).toHaveLength(0);
    expect([...block.childNodes].map((piece) => [piece, piece.firstChild])).toEqual(before);
    expect(block.querySelector('a')!.firstChild).toBe(before[1][1]);
  });

  it('marks a match that runs across a link and the text after it', () => {
    const message = row('ver https://a.b/x hoy');
    const block = messageTextElements(message)[0];
    highlightMatches(block, 'x ho');
    expect(marks(message)).toEqual(['x', ' ho']);
    expect(block.querySelector('a mark')!.textContent).toBe('x');
  });

  it('inserts message text as text, never as markup', () => {
    const message = row('<b>negrita</b> y <img src=x onerror=alert(1)>');
    const block = messageTextElements(message)[0];
    highlightMatches(block, 'negrita');
    expect(block.querySelector('b, img')).toBeNull();
    expect(marks(message)).toEqual(['negrita']);
    expect(block.textContent).toBe('<b>negrita</b> y <img src=x onerror=alert(1)>');
  });

  it('finds the label of a system notice and leaves a text without the needle untouched', () => {
    const notice = document.createElement('div');
    notice.className = 'system';
    const label = document.createElement('span');
    label.textContent = 'Ana cambió el asunto';
    notice.appendChild(label);
    expect(messageTextElements(notice)).toEqual([label]);
    const node = label.firstChild;
    highlightMatches(label, 'zz')();
    expect(label.firstChild).toBe(node);
    highlightMatches(label, 'cambio');
    expect(marks(notice)).toEqual(['cambió']);
  });

  it('gives no text element for a bubble without text', () => {
    const message = document.createElement('div');
    message.className = 'row out';
    const bubble = document.createElement('div');
    bubble.className = 'bubble out';
    bubble.appendChild(document.createElement('div')).className = 'meta';
    message.appendChild(bubble);
    expect(messageTextElements(message)).toEqual([]);
  });
});
