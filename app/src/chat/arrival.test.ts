import { describe, expect, it, vi } from 'vitest';
import type { Message } from '../records';
import { arriveInPieces, PIECE_MESSAGES } from './arrival';
import { message } from './testMessages';

const all = (n: number): Message[] =>
  Array.from({ length: n }, (_, i) => message('2021-01-01T10:00:00', 'Ana', { id: i, text: `m${i}` }));

/** A fetch over `source` that records what it was asked for and answers when told to. */
function controlledFetch(source: Message[]) {
  const asked: Array<[number, number]> = [];
  const pending: Array<() => void> = [];
  const fetch = (from: number, count: number) => {
    asked.push([from, count]);
    return new Promise<Message[]>((resolve) => pending.push(() => resolve(source.slice(from, from + count))));
  };
  /** Answers the next request once it has been made, and lets the arrival take the piece in. */
  const answer = async () => {
    await vi.waitFor(() => expect(pending.length).toBeGreaterThan(0));
    pending.shift()!();
    for (let i = 0; i < 5; i++) await Promise.resolve();
  };
  return { asked, fetch, answer };
}

describe('messages arriving in pieces', () => {
  it('appends each piece in place, in order, and wakes each wait once its length is passed', async () => {
    const source = all(PIECE_MESSAGES + 500 + 10);
    const messages = source.slice(0, 10);
    const { asked, fetch, answer } = controlledFetch(source);
    const arrival = arriveInPieces(messages, source.length - 10, fetch);
    expect(arrival.total).toBe(source.length);
    expect(arrival.complete).toBe(false);
    const woken: string[] = [];
    arrival.whenBeyond(9, () => woken.push('beyond 9'));
    arrival.whenBeyond(10, () => woken.push('beyond 10'));
    const stop = arrival.whenBeyond(10, () => woken.push('cancelled'));
    arrival.whenBeyond(Number.POSITIVE_INFINITY, () => woken.push('complete'));
    stop();
    expect(woken).toEqual(['beyond 9']);

    expect(asked).toEqual([]);
    await answer();
    expect(messages).toHaveLength(10 + PIECE_MESSAGES);
    expect(woken).toEqual(['beyond 9', 'beyond 10']);
    await answer();
    expect(asked).toEqual([[10, PIECE_MESSAGES], [10 + PIECE_MESSAGES, 500]]);
    expect(messages.map((m) => m.id)).toEqual(source.map((m) => m.id));
    expect(arrival.complete).toBe(true);
    expect(arrival.cutShort).toBe(false);
    expect(woken).toEqual(['beyond 9', 'beyond 10', 'complete']);
  });

  it.each([
    ['a piece fails', () => Promise.reject('memoria no abierta en partes')],
    ['a piece comes empty', () => Promise.resolve([])],
  ])('ends with what it has when %s', async (_, fetch) => {
    const messages = all(3);
    const arrival = arriveInPieces(messages, 100, fetch);
    let complete = false;
    arrival.whenBeyond(Number.POSITIVE_INFINITY, () => (complete = true));
    await vi.waitFor(() => expect(complete).toBe(true));
    expect(arrival.complete).toBe(true);
    expect(arrival.cutShort).toBe(true);
    expect(messages).toHaveLength(3);
  });

  it('is complete from the start when nothing is left to come', () => {
    const arrival = arriveInPieces(all(2), 0, () => Promise.reject('not asked'));
    expect(arrival.complete).toBe(true);
    let called = false;
    arrival.whenBeyond(5, () => (called = true));
    expect(called).toBe(true);
  });
});
