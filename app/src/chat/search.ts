// Conversation search: accent- and case-insensitive substring match over message texts.
import { withRoom } from '../growing';
import type { Message } from '../records';
import { foldedRoom, foldInto, foldText } from './folding';
import { NARROW_SEPARATOR, narrowInto, narrowPart, narrowRoom, narrowString } from './narrowText';

/** Queries shorter than this (in UTF-16 code units, after trimming) find nothing and show no counter. */
export const MIN_QUERY_LENGTH = 2;

/** The folded form of the trimmed query, or null when it is too short to search. */
export function searchNeedle(query: string): string | null {
  const needle = foldText(query.trim());
  return needle.length < MIN_QUERY_LENGTH ? null : needle;
}

/** True when the query is long enough for the bar to show its counter. */
export function showsCounter(query: string): boolean {
  return query.trim().length >= MIN_QUERY_LENGTH;
}

/** Messages folded together into one part. */
const FOLD_CHUNK = 500;
/** Units and bytes the folding buffers start with; each doubles when a text or part needs more. */
const FIRST_BUFFER = 1 << 16;

/**
 * The folded texts of one message list, in stored order, built once and possibly in slices so
 * that a long conversation never blocks the page while it is folded. The texts are held as a few
 * hundred long one-byte strings (parts, see narrowText), so a keystroke is a scan of each part
 * rather than one call per message.
 */
export class SearchIndex {
  private readonly ids: Array<Message['id']> = [];
  /** Where each folded text starts in its part. */
  private readonly starts: number[] = [];
  private readonly parts: string[] = [];
  /** The first text of each part, and after the last part, how many texts there are. */
  private readonly firstTexts: number[] = [0];
  /** Where a text is folded, and where a part is written, until the part is complete. */
  private units = new Uint16Array(FIRST_BUFFER);
  private bytes = new Uint8Array(FIRST_BUFFER);
  private next = 0;

  constructor(private readonly messages: readonly Message[]) {}

  get complete(): boolean {
    return this.next >= this.messages.length;
  }

  /** Folds messages until `shouldStop` says so; returns true once everything is folded. */
  foldSome(shouldStop: () => boolean): boolean {
    const messages = this.messages;
    while (this.next < messages.length) {
      const end = Math.min(this.next + FOLD_CHUNK, messages.length);
      let written = 0;
      for (let i = this.next; i < end; i++) {
        const { id, text } = messages[i];
        if (!text) continue;
        const length = this.fold(text);
        this.bytes = withRoom(this.bytes, written + narrowRoom(length));
        this.ids.push(id);
        this.starts.push(written);
        written = narrowInto(this.units, length, this.bytes, written);
        this.bytes[written++] = NARROW_SEPARATOR;
      }
      if (written > 0) {
        this.parts.push(narrowPart(this.bytes.subarray(0, written)));
        this.firstTexts.push(this.ids.length);
      }
      this.next = end;
      if (this.complete) {
        this.units = new Uint16Array(0);
        this.bytes = new Uint8Array(0);
        break;
      }
      if (shouldStop()) break;
    }
    return this.complete;
  }

  /** Folds `text` into the units buffer; returns its folded length. */
  private fold(text: string): number {
    this.units = withRoom(this.units, foldedRoom(text));
    const length = foldInto(text, this.units, 0);
    if (length >= 0) return length;
    const whole = foldText(text);
    this.units = withRoom(this.units, whole.length);
    for (let i = 0; i < whole.length; i++) this.units[i] = whole.charCodeAt(i);
    return whole.length;
  }

  /** Index of the text that holds position `at` of its part, among texts `from` to `to`. */
  private textAt(at: number, from: number, to: number): number {
    let low = from;
    let high = to;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.starts[middle] <= at) low = middle;
      else high = middle - 1;
    }
    return low;
  }

  /** Ids of the messages whose folded text contains the folded query, in stored order. */
  hits(query: string): Array<Message['id']> {
    const folded = searchNeedle(query);
    if (folded === null) return [];
    this.foldSome(() => false);
    const needle = narrowString(folded);
    const found: Array<Message['id']> = [];
    for (let p = 0; p < this.parts.length; p++) {
      const part = this.parts[p];
      const last = this.firstTexts[p + 1] - 1;
      let text = this.firstTexts[p];
      for (let at = part.indexOf(needle); at >= 0; ) {
        text = this.textAt(at, text, last);
        found.push(this.ids[text]);
        if (++text > last) break;
        at = part.indexOf(needle, this.starts[text]);
      }
    }
    return found;
  }
}

/** Hit index after a step of +1 (next) or -1 (previous), wrapping around at both ends. */
export function stepHit(index: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return (index + step + count) % count;
}
