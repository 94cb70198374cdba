// A slice of messages as the worker is sent it: what the insights read, in a few strings and typed
// arrays instead of an object or a string per message. Copying a message to a worker costs
// mostly per piece, not per character, so the page hands over a long conversation in a small
// share of the time, and the worker makes no garbage of its own reading it.
import type { Message } from '../records';

export interface InsightColumns {
  /** The timestamps one after another; each ends where `tsEnds` says and starts where the one before ends. */
  ts: string;
  tsEnds: Uint32Array;
  /** The texts, each followed by a line break that keeps a link at its end from running into the next. */
  texts: string;
  /** Where each text ends (an absent one is empty); it starts one past the end of the one before. */
  textEnds: Uint32Array;
  /** Each message's sender by number, in the order first met over every slice (0 for a system notice). */
  senders: Uint32Array;
  /** Names met for the first time in this slice, numbered on from those sent before. */
  names: string[];
  /** 1 for a system notice, 2 for a message with an attachment. */
  flags: Uint8Array;
}

export const SYSTEM = 1;
export const ATTACHMENT = 2;

/** Cuts a conversation into slices for a worker, numbering senders across them. */
export class ColumnWriter {
  private readonly numbers = new Map<string, number>();

  slice(messages: readonly Message[], from: number, to: number): InsightColumns {
    const count = Math.max(0, Math.min(to, messages.length) - from);
    const ts: string[] = new Array(count);
    const texts: string[] = new Array(count + 1);
    const columns: InsightColumns = {
      ts: '', tsEnds: new Uint32Array(count), texts: '', textEnds: new Uint32Array(count),
      senders: new Uint32Array(count), names: [], flags: new Uint8Array(count),
    };
    let tsEnd = 0;
    let textEnd = -1;
    for (let i = 0; i < count; i++) {
      const msg = messages[from + i];
      ts[i] = msg.ts;
      columns.tsEnds[i] = tsEnd += msg.ts.length;
      const text = msg.text ?? '';
      texts[i] = text;
      columns.textEnds[i] = textEnd += 1 + text.length;
      if (msg.kind === 'system') {
        columns.flags[i] = SYSTEM;
        continue;
      }
      if (msg.attachment) columns.flags[i] = ATTACHMENT;
      const name = msg.sender ?? '';
      let number = this.numbers.get(name);
      if (number === undefined) {
        number = this.numbers.size;
        this.numbers.set(name, number);
        columns.names.push(name);
      }
      columns.senders[i] = number;
    }
    texts[count] = '';
    columns.ts = ts.join('');
    columns.texts = texts.join('\n');
    return columns;
  }
}
