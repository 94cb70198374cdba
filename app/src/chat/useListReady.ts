import { useMemo } from 'preact/hooks';
import type { Message } from '../records';

export interface ListReady {
  /** Given to the message list; called once it has drawn every message. */
  onRendered: () => void;
  /** Runs `action` now when the element is in the document, otherwise once the list is complete. */
  whenPresent: (id: string, action: () => void) => void;
  /** Runs `action` once the list is complete; returns a cancel function. */
  afterRendered: (action: () => void) => () => void;
}

/**
 * Tracks whether the message list has finished drawing. A jump to an element that is not drawn
 * yet waits for the end; only the latest such jump is kept, as the reader has moved on.
 */
export function useListReady(messages: readonly Message[]): ListReady {
  return useMemo(() => {
    let rendered = false;
    let pendingJump: (() => void) | null = null;
    const waiting = new Set<() => void>();
    return {
      onRendered: () => {
        if (rendered) return;
        rendered = true;
        const jump = pendingJump;
        pendingJump = null;
        jump?.();
        for (const action of [...waiting]) action();
        waiting.clear();
      },
      whenPresent: (id, action) => {
        if (rendered || document.getElementById(id)) {
          pendingJump = null;
          action();
        } else {
          pendingJump = action;
        }
      },
      afterRendered: (action) => {
        if (rendered) {
          action();
          return () => {};
        }
        waiting.add(action);
        return () => waiting.delete(action);
      },
    };
  }, [messages]);
}
