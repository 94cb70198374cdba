// A conversation that reaches the page in pieces: the list of messages grows in place, oldest first, and
// whoever draws or reads it waits for more, or for the end, through its arrival.
import type { Message, MessageArrival } from '../records';
import { soon } from './soon';

/** Resolves in a task of the shared queue, which lets the page draw a frame first when it has not lately. */
const turn = () => new Promise<void>((resolve) => soon(resolve));

/** Hands over the messages [from, from + count). */
export type FetchMessages = (from: number, count: number) => Promise<Message[]>;

/** Messages asked for at a time: a piece is parsed and appended well within a frame's budget. */
export const PIECE_MESSAGES = 2000;

/**
 * Appends the `rest` messages that follow those already in `messages`, piece after piece, to that
 * same list, starting after the page's next frame. A piece that fails to come ends the arrival
 * there, cut short: the list stays as it is, and the chat says that the rest is missing.
 */
export function arriveInPieces(messages: Message[], rest: number, fetch: FetchMessages): MessageArrival {
  const total = messages.length + rest;
  let complete = rest <= 0;
  let cutShort = false;
  const waiting = new Set<{ length: number; callback: () => void }>();
  const wake = () => {
    for (const wait of [...waiting]) {
      if (complete || messages.length > wait.length) {
        waiting.delete(wait);
        wait.callback();
      }
    }
  };
  const more = async () => {
    // The first piece is asked for once the page has drawn a frame, which holds the first rows of a
    // chat shown as soon as it opens (an import first stores its copy of the file, and may take its
    // first pieces before its rows are drawn). After that each piece is asked for as soon as the one
    // before is in. WebKit may run several replies ahead of one frame (up to nine at 200,000
    // messages), but waiting for a frame before each piece made the whole list take almost twice as
    // long to arrive.
    await turn();
    while (messages.length < total) {
      let piece: Message[];
      try {
        piece = await fetch(messages.length, Math.min(PIECE_MESSAGES, total - messages.length));
      } catch {
        break;
      }
      if (piece.length === 0) break;
      for (const msg of piece) messages.push(msg);
      wake();
    }
    cutShort = messages.length < total;
    complete = true;
    wake();
  };
  if (!complete) void more();
  return {
    get complete() {
      return complete;
    },
    get cutShort() {
      return cutShort;
    },
    total,
    whenBeyond: (length, callback) => {
      if (complete || messages.length > length) {
        callback();
        return () => {};
      }
      const wait = { length, callback };
      waiting.add(wait);
      return () => waiting.delete(wait);
    },
  };
}
