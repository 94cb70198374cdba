// Runs the insights of a conversation without freezing the chat: in a worker when the page can
// start one, otherwise on the page in slices of a few milliseconds. Either way the page only
// ever works in short tasks: it hands the worker the messages a slice at a time.
import type { Message } from '../records';
import { sliceDeadline } from '../chat/soon';
import { InsightTally, type Insights } from './insights';
import { ColumnWriter } from './insightColumns';

/** Longest stretch of work on the page between two yields. */
export const SLICE_MS = 8;
/** Messages handled between two looks at the clock. */
const STEP = 500;

export type InsightsPath = 'worker' | 'slices';

export interface InsightsRun {
  result: Promise<Insights>;
  /** Where the figures are being worked out. */
  path: () => InsightsPath;
  cancel: () => void;
}

/** A page drawing no frames (hidden) still goes on after this pause. */
const NO_FRAME_MS = 250;

/**
 * Runs `task` right after the next frame, so that each slice of work has a frame of its own: the
 * chat never waits for more than one slice. (A queue of tasks would let WebKit run several of them
 * back to back before it draws.)
 */
function afterNextFrame(task: () => void): () => void {
  let done = false;
  let frame = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const run = () => {
    if (done) return;
    done = true;
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    task();
  };
  if (typeof requestAnimationFrame === 'function') frame = requestAnimationFrame(() => setTimeout(run, 0));
  timer = setTimeout(run, NO_FRAME_MS);
  return () => {
    done = true;
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/** Calls `step(from)` in short tasks until it has gone past every message; `step` returns where it stopped. */
function inSlices(count: number, step: (from: number, shouldStop: () => boolean) => number, done: () => void): () => void {
  let next = 0;
  let cancelTask = () => {};
  const run = () => {
    next = step(next, sliceDeadline(SLICE_MS));
    if (next >= count) done();
    else cancelTask = afterNextFrame(run);
  };
  cancelTask = afterNextFrame(run);
  return () => cancelTask();
}

function onThePage(messages: readonly Message[], resolve: (insights: Insights) => void): () => void {
  const tally = new InsightTally();
  return inSlices(messages.length, (from, shouldStop) => {
    let at = from;
    do {
      tally.add(messages.slice(at, at + STEP));
      at += STEP;
    } while (at < messages.length && !shouldStop());
    return at;
  }, () => resolve(tally.result()));
}

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    return new Worker(new URL('./insights.worker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}

export function runInsights(messages: readonly Message[]): InsightsRun {
  let path: InsightsPath = 'worker';
  let cancel = () => {};
  const result = new Promise<Insights>((resolve) => {
    const fallBack = () => {
      cancel();
      path = 'slices';
      cancel = onThePage(messages, resolve);
    };
    const worker = startWorker();
    if (!worker) {
      fallBack();
      return;
    }
    // A worker that cannot be loaded (a page opened from a file, a scheme that serves no workers) says so here.
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      fallBack();
    };
    worker.onmessage = (event: MessageEvent<Insights>) => {
      worker.terminate();
      resolve(event.data);
    };
    const writer = new ColumnWriter();
    const stopSending = inSlices(messages.length, (from, shouldStop) => {
      let at = from;
      do {
        // Only what the insights read: a worker is not sent the raw export lines.
        worker.postMessage(writer.slice(messages, at, at + STEP));
        at += STEP;
      } while (at < messages.length && !shouldStop());
      return at;
    }, () => worker.postMessage(writer.slice(messages, 0, 0)));
    cancel = () => {
      stopSending();
      worker.terminate();
    };
  });
  return { result, path: () => path, cancel: () => cancel() };
}
