import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import type { Message } from '../records';
import { textBlock } from './textBlock';
import { useMatchHighlight } from './useMatchHighlight';

function Probe(props: { isOpen: boolean; query: string; hits: Message['id'][]; position: number; afterRendered?: (a: () => void) => () => void }) {
  const hits = { count: props.hits.length, id: (i: number) => props.hits[i] };
  useMatchHighlight(props.isOpen, props.query, hits, props.position, props.afterRendered ?? (() => () => {}));
  return null;
}

function list(texts: Record<string, string>): HTMLElement {
  const column = document.createElement('div');
  for (const [id, text] of Object.entries(texts)) column.appendChild(message(id, text));
  document.body.appendChild(column);
  return column;
}

function message(id: string, text: string): HTMLElement {
  const row = document.createElement('div');
  row.className = 'row in';
  row.id = `m${id}`;
  const bubble = document.createElement('div');
  bubble.className = 'bubble in';
  bubble.appendChild(textBlock(text));
  row.appendChild(bubble);
  return row;
}

const marksIn = (id: string) => [...document.querySelectorAll(`#m${id} mark`)].map((m) => m.textContent);

describe('useMatchHighlight', () => {
  it('follows the current hit, leaves the other elements alone and clears when the search closes', () => {
    const column = list({ 1: 'Café Central', 2: 'sin nada', 3: 'otro café' });
    const rows = [...column.children];
    const view = render(<Probe isOpen query="cafe" hits={[1, 3]} position={0} />);
    expect(marksIn('1')).toEqual(['Café']);
    expect(marksIn('3')).toEqual([]);
    view.rerender(<Probe isOpen query="cafe" hits={[1, 3]} position={1} />);
    expect(marksIn('1')).toEqual([]);
    expect(marksIn('3')).toEqual(['café']);
    view.rerender(<Probe isOpen={false} query="" hits={[]} position={0} />);
    expect(column.querySelectorAll('mark')).toHaveLength(0);
    expect([...column.children]).toEqual(rows);
    column.remove();
  });

  it('marks nothing for a query too short to search', () => {
    const column = list({ 1: 'a b c' });
    render(<Probe isOpen query=" a " hits={[1]} position={0} />);
    expect(column.querySelectorAll('mark')).toHaveLength(0);
    column.remove();
  });

  it('waits for a hit that is not drawn yet', () => {
    let finish = () => {};
    const afterRendered = (action: () => void) => {
      finish = action;
      return () => {};
    };
    render(<Probe isOpen query="luna" hits={[7]} position={0} afterRendered={afterRendered} />);
    const column = list({ 7: 'Mira la Luna' });
    expect(marksIn('7')).toEqual([]);
    finish();
    expect(marksIn('7')).toEqual(['Luna']);
    column.remove();
  });
});
