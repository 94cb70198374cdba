import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Message } from '../records';
import { SearchIndex, stepHit } from './search';
import { sliceDeadline, soon } from './soon';

type HitId = Message['id'];

export interface SearchState {
  isOpen: boolean;
  query: string;
  hits: HitId[];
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
  hits: HitId[];
  position: number;
}

/** Name of the performance entry that times each keystroke's hit finding. */
export const SEARCH_MEASURE = 'kivora:search-hits';

const NOTHING: Found = { query: '', hits: [], position: 0 };

/**
 * The chat view's search. Message texts are folded once per message list, in short slices once
 * the list has been drawn, so each keystroke is one scan over ready-made strings.
 */
export function useSearch(
  messages: readonly Message[],
  jump: (id: string, flash: boolean) => void,
  afterRendered: (action: () => void) => () => void,
): SearchState {
  const index = useMemo(() => new SearchIndex(messages), [messages]);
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
    if (hits.length === 0) return;
    const at = stepHit(position, direction, hits.length);
    update({ ...current.current, position: at });
    jump(`m${hits[at]}`, true);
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
      if (hits.length > 0) jump(`m${hits[0]}`, true);
    },
    next: () => step(1),
    prev: () => step(-1),
  };
}
