import { useEffect, useState } from 'preact/hooks';
import type { Message } from '../records';
import type { Insights } from './insights';
import { runInsights, type InsightsPath } from './insightsRunner';

export interface InsightsState {
  insights: Insights | null;
  path: InsightsPath | null;
}

/** Figures already worked out, per message list: reopening the sheet does not start again. */
const done = new WeakMap<readonly Message[], InsightsState>();

/**
 * The insights of `messages`, worked out once, in the background, from the first time they are
 * asked for once the list is `complete`: the figures of a chat still arriving would be wrong.
 */
export function useInsights(messages: readonly Message[], complete = true): InsightsState {
  const [state, setState] = useState<InsightsState>(() => done.get(messages) ?? { insights: null, path: null });
  useEffect(() => {
    if (!complete) return undefined;
    const known = done.get(messages);
    if (known) {
      setState(known);
      return undefined;
    }
    setState({ insights: null, path: null });
    const run = runInsights(messages);
    let live = true;
    void run.result.then((insights) => {
      const finished = { insights, path: run.path() };
      done.set(messages, finished);
      if (live) setState(finished);
    });
    return () => {
      live = false;
      run.cancel();
    };
  }, [messages, complete]);
  return state;
}
