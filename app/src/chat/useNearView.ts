import type { RefObject } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { whenVisible } from './whenVisible';

/** How far beyond the visible part of the chat a bubble's heavier parts are already made. */
const NEAR = '1200px 0px';

/**
 * Whether the element has come near the visible part of its scrolling area (the chat's by default). Voice notes and videos make
 * their elements only then: a long conversation holds thousands of them, and each costs WebKit
 * memory (and, for a video, its native controls) whether it is ever seen or not.
 */
export function useNearView(ref: RefObject<Element | null>, scroller = '.chat-body', margin = NEAR): boolean {
  const [near, setNear] = useState(false);
  useEffect(() => {
    const el = ref.current;
    if (near || !el) return undefined;
    return whenVisible(el, () => setNear(true), { root: el.closest(scroller), margin });
  }, [near]);
  return near;
}
