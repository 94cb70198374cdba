import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Message } from '../records';
import { type Hits, NO_HITS, SearchIndex, stepHit } from './search';
import { sliceDeadline, soon } from './soon';

export interface SearchState {
  isOpen: boolean;
  query: string;
  hits: Hits;
  /** Index of the current hit, from 0. */
  position: number;
  open: () => void;
  close: () => void;
  setQuery: (query: string) => void;
  next: () => void;
  prev: () => void;
}

interface Found {
  query: string;
  hits: Hits;
  position: number;
}

/** Name of the performance entry that times each keystroke's hit finding. */
export const SEARCH_MEASURE = 'kivora:search-hits';

const NOTHING: Found = { query: '', hits: NO_HITS, position: 0 };

/**
 * The chat view's search. What messages show (`textOf`) is folded once per message list, in short
 * slices once the list has been drawn, so each keystroke is one scan over ready-made strings.
 */
export function useSearch(
  messages: readonly Message[],
  jump: (id: string, flash: boolean) => void,
  afterRendered: (action: () => void) => () => void,
  textOf?: (msg: Message) => string | undefined,
): SearchState {
  const index = useMemo(() => new SearchIndex(messages, textOf), [messages, textOf]);
  const [isOpen, setOpen] = useState(false);
  const [found, setFound] = useState<Found>(NOTHING);
  const current = useRef(found);
  current.current = found;

  useEffect(() => {
    let cancelSlice = () => {};
    const slice = () => {
      if (!index.prepare(sliceDeadline(8))) cancelSlice = soon(slice);
    };
    const cancelWait = afterRendered(() => {
      cancelSlice = soon(slice);
    });
    return () => {
      cancelWait();
      cancelSlice();
    };
  }, [index, afterRendered]);

  const update = (next: Found) => {
    current.current = next;
    setFound(next);
  };
  const step = (direction: 1 | -1) => {
    const { hits, position } = current.current;
    if (hits.count === 0) return;
    const at = stepHit(position, direction, hits.count);
    update({ ...current.current, position: at });
    jump(`m${hits.id(at)}`, true);
  };

  return {
    isOpen,
    ...found,
    open: () => setOpen(true),
    close: () => {
      setOpen(false);
      update(NOTHING);
    },
    setQuery: (query) => {
      const started = performance.now();
      const hits = index.hits(query);
      // Lets a benchmark read how long finding the hits took, apart from drawing the result; only
      // the latest keystroke's entry is kept.
      performance.clearMeasures(SEARCH_MEASURE);
      performance.measure(SEARCH_MEASURE, { start: started, end: performance.now() });
      update({ query, hits, position: 0 });
      if (hits.count > 0) jump(`m${hits.id(0)}`, true);
    },
    next: () => step(1),
    prev: () => step(-1),
  };
}
