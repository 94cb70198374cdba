// Conversation search: accent- and case-insensitive substring match over message texts.
import { withRoom } from '../growing';
import type { Message } from '../records';
import { foldedRoom, foldInto, foldText } from './folding';
import { NarrowTexts } from './narrowScan';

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

/** Messages folded between two looks at the slice's deadline. */
const FOLD_CHUNK = 500;
/** Units the folding buffer starts with; it doubles when a text needs more. */
const FIRST_BUFFER = 1 << 16;

/**
 * The folded texts of one message list, in stored order, built once and possibly in slices so
 * that a long conversation never blocks the page while it is folded. A keystroke is then one
 * scan over all of them (see narrowScan).
 */
export class SearchIndex {
  /** The id of each message with a text, in the order of the folded texts. */
  private readonly ids: Array<Message['id']> = [];
  private readonly texts = new NarrowTexts();
  /** Where a text is folded; emptied once every message is. */
  private units = new Uint16Array(FIRST_BUFFER);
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
      for (let i = this.next; i < end; i++) {
        const { id, text } = messages[i];
        if (!text) continue;
        const length = this.fold(text);
        this.ids.push(id);
        this.texts.append(this.units, length);
      }
      this.next = end;
      if (this.complete) {
        this.units = new Uint16Array(0);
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

  /**
   * Folds, then readies the scan for a first keystroke, until `shouldStop` says so; returns true
   * once both are done.
   */
  prepare(shouldStop: () => boolean): boolean {
    return this.foldSome(shouldStop) && this.texts.warmUp(shouldStop);
  }

  /** Ids of the messages whose folded text contains the folded query, in stored order. */
  hits(query: string): Array<Message['id']> {
    const folded = searchNeedle(query);
    if (folded === null) return [];
    this.foldSome(() => false);
    const found = this.texts.find(folded);
    const ids = new Array<Message['id']>(found.length);
    for (let i = 0; i < found.length; i++) ids[i] = this.ids[found[i]];
    return ids;
  }
}

/** Hit index after a step of +1 (next) or -1 (previous), wrapping around at both ends. */
export function stepHit(index: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return (index + step + count) % count;
}
