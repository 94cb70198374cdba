import { useLayoutEffect } from 'preact/hooks';
import { highlightMatches, messageTextElements } from './highlightDom';
import { type Hits, searchNeedle } from './search';
import { drawBlockOf } from './sleepingBlocks';

/**
 * Marks the query in the current search hit's text while the search bar is open. Only that one
 * element's text nodes change, and they are put back when the hit stops being current; the
 * message list itself is never drawn again. A hit not drawn yet is marked once the list is done.
 */
export function useMatchHighlight(
  isOpen: boolean,
  query: string,
  hits: Hits,
  position: number,
  afterRendered: (action: () => void) => () => void,
): void {
  const current = isOpen ? hits.id(position) : undefined;
  // Before paint, so that the mark moves in the same frame as the counter.
  useLayoutEffect(() => {
    const needle = searchNeedle(query);
    if (current === undefined || needle === null) return;
    const id = `m${current}`;
    const undos: Array<() => void> = [];
    const undo = () => {
      for (const one of undos) one();
    };
    const mark = () => {
      const message = document.getElementById(id);
      if (!message) return;
      // The hit's block may not have drawn its rows yet.
      drawBlockOf(message);
      for (const text of messageTextElements(message)) undos.push(highlightMatches(text, needle));
    };
    const cancel = document.getElementById(id) ? (mark(), () => {}) : afterRendered(mark);
    return () => {
      cancel();
      undo();
    };
  }, [current, query, afterRendered]);
}
