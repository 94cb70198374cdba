import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { BookRequest } from './bookMaker';
import { hostBookMaker } from './hostBookMaker';

const request: BookRequest = {
  memoryId: '0123456789abcdef',
  title: 'Los tres',
  meSender: 'Ana',
  size: 'a5',
  photos: true,
  lang: 'es',
  appearance: 'dark',
  colors: { 'wa-out': '#005c4b' },
};

interface Script {
  progress: Array<{ pagesDone: number; pagesTotal: number; done: boolean; error?: string }>;
  saved: string | null;
  startError?: string;
}

function installHost(script: Script) {
  const calls: Array<{ cmd: string; args: Record<string, unknown> }> = [];
  let step = 0;
  window.kivoraHost = {
    invoke(cmd, args) {
      calls.push({ cmd, args });
      switch (cmd) {
        case 'book_start':
          return script.startError ? Promise.reject(script.startError) : Promise.resolve({ job: 'book-1' });
        case 'book_progress':
          return Promise.resolve(script.progress[Math.min(step++, script.progress.length - 1)]);
        case 'book_save':
          return Promise.resolve(script.saved);
        default:
          return Promise.resolve(null);
      }
    },
  };
  return calls;
}

describe('hostBookMaker', () => {
  beforeEach(() => {
    delete window.kivoraHost;
  });
  afterEach(() => {
    delete window.kivoraHost;
  });

  it('sends the request, reports pages as they are written and saves the finished book', async () => {
    const calls = installHost({
      progress: [
        { pagesDone: 0, pagesTotal: 0, done: false },
        { pagesDone: 3, pagesTotal: 9, done: false },
        { pagesDone: 9, pagesTotal: 9, done: true },
      ],
      saved: '/home/ana/Los tres.pdf',
    });
    const seen: number[] = [];
    const outcome = await hostBookMaker.make(request, (p) => seen.push(p.pagesDone), new AbortController().signal);
    expect(outcome).toEqual({ kind: 'saved', path: '/home/ana/Los tres.pdf' });
    expect(seen).toEqual([0, 3, 9]);
    expect(calls[0]).toEqual({ cmd: 'book_start', args: { request } });
    expect(calls.at(-1)).toEqual({ cmd: 'book_save', args: { job: 'book-1' } });
  });

  it('gives the host text when the book fails and forgets the job', async () => {
    const calls = installHost({ progress: [{ pagesDone: 0, pagesTotal: 0, done: true, error: 'no hay mensajes en el periodo elegido' }], saved: null });
    const outcome = await hostBookMaker.make(request, () => undefined, new AbortController().signal);
    expect(outcome).toEqual({ kind: 'failed', message: 'no hay mensajes en el periodo elegido' });
    expect(calls.at(-1)?.cmd).toBe('book_cancel');
  });

  it('fails with the host text when the book cannot start', async () => {
    installHost({ progress: [], saved: null, startError: 'memoria no abierta' });
    expect(await hostBookMaker.make(request, () => undefined, new AbortController().signal)).toEqual({
      kind: 'failed',
      message: 'memoria no abierta',
    });
  });

  it('cancels the host job when the signal aborts while it typesets', async () => {
    const calls = installHost({ progress: [{ pagesDone: 1, pagesTotal: 0, done: false }], saved: null });
    const controller = new AbortController();
    const outcome = hostBookMaker.make(request, () => controller.abort(), controller.signal);
    expect(await outcome).toEqual({ kind: 'cancelled' });
    expect(calls.map((c) => c.cmd)).toEqual(['book_start', 'book_progress', 'book_cancel']);
  });

  it('counts a dismissed save dialog as cancelled and lets the host drop the book', async () => {
    const calls = installHost({ progress: [{ pagesDone: 4, pagesTotal: 4, done: true }], saved: null });
    expect(await hostBookMaker.make(request, () => undefined, new AbortController().signal)).toEqual({ kind: 'cancelled' });
    expect(calls.at(-1)).toEqual({ cmd: 'book_cancel', args: { job: 'book-1' } });
  });

  it('asks the host to open a saved book', async () => {
    const calls = installHost({ progress: [], saved: null });
    await hostBookMaker.openSaved?.('/home/ana/Los tres.pdf');
    expect(calls).toEqual([{ cmd: 'open_with_default', args: { path: '/home/ana/Los tres.pdf' } }]);
  });
});
