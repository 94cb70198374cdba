import type { RefObject } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { whenVisible } from '../chat/whenVisible';

/** How far below the visible part of a list the next page is already drawn. */
const AHEAD = '600px 0px';

/**
 * How many items of a long list to draw: one page at first, a page more each time the marker
 * after the last drawn item comes near view. A chat with thousands of photos opens its grid
 * at once and draws the rest only as the reader scrolls.
 */
export function useProgressive(total: number, pageSize: number, marker: RefObject<Element | null>): number {
  const [shown, setShown] = useState(pageSize);
  useEffect(() => {
    const el = marker.current;
    if (!el || shown >= total) return undefined;
    return whenVisible(el, () => setShown((n) => n + pageSize), { root: el.closest('.info-panel'), margin: AHEAD });
  }, [shown, total, pageSize]);
  return Math.min(shown, total);
}
