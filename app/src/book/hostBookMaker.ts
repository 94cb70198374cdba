// The desktop host makes the book: it typesets the PDF in a thread of its own, the page asks how far it has
// got until it is done, then the host's save dialog puts it where the reader wants it.
import { invoke } from '../host/invoke';
import type { BookMaker, BookOutcome, BookRequest } from './bookMaker';

interface HostProgress {
  pagesDone: number;
  pagesTotal: number;
  done: boolean;
  error?: string;
}

/** How often the page asks for progress while the host typesets. */
const POLL_MS = 120;

function messageOf(reason: unknown): string {
  return typeof reason === 'string' ? reason : reason instanceof Error ? reason.message : String(reason);
}

/** Resolves after `ms`, or at once when the signal aborts. */
function pause(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    if (signal.aborted) return resolve();
    const timer = setTimeout(done, ms);
    function done(): void {
      clearTimeout(timer);
      signal.removeEventListener('abort', done);
      resolve();
    }
    signal.addEventListener('abort', done);
  });
}

async function make(request: BookRequest, onProgress: (progress: { pagesDone: number }) => void, signal: AbortSignal): Promise<BookOutcome> {
  if (signal.aborted) return { kind: 'cancelled' };
  let job: string;
  try {
    ({ job } = await invoke<{ job: string }>('book_start', { request }));
  } catch (reason) {
    return { kind: 'failed', message: messageOf(reason) };
  }
  const cancel = async (): Promise<BookOutcome> => {
    await invoke('book_cancel', { job }).catch(() => undefined);
    return { kind: 'cancelled' };
  };
  try {
    let last = -1;
    for (;;) {
      if (signal.aborted) return await cancel();
      const progress = await invoke<HostProgress>('book_progress', { job });
      if (progress.pagesDone !== last) {
        last = progress.pagesDone;
        onProgress({ pagesDone: progress.pagesDone });
      }
      if (progress.done) {
        if (progress.error !== undefined) {
          await invoke('book_cancel', { job }).catch(() => undefined);
          return { kind: 'failed', message: progress.error };
        }
        break;
      }
      await pause(POLL_MS, signal);
    }
    if (signal.aborted) return await cancel();
    const path = await invoke<unknown>('book_save', { job });
    if (typeof path !== 'string') return await cancel();
    return { kind: 'saved', path };
  } catch (reason) {
    await invoke('book_cancel', { job }).catch(() => undefined);
    return { kind: 'failed', message: messageOf(reason) };
  }
}

export const hostBookMaker: BookMaker = {
  make,
  async openSaved(path: string): Promise<void> {
    await invoke('open_with_default', { path });
  },
};
