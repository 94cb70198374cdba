// Conversation search: accent- and case-insensitive substring match over what messages show.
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
  /** The id of each message that shows a text, in the order of the folded texts. */
  private readonly ids: Array<Message['id']> = [];
  private readonly texts = new NarrowTexts();
  /** Where a text is folded; emptied once every message is. */
  private units = new Uint16Array(FIRST_BUFFER);
  private next = 0;

  /** `textOf` gives what search finds in a message; its own text unless told otherwise. */
  constructor(
    private readonly messages: readonly Message[],
    private readonly textOf: (msg: Message) => string | undefined = (msg) => msg.text,
  ) {}

  get complete(): boolean {
    return this.next >= this.messages.length;
  }

  /** Folds messages until `shouldStop` says so; returns true once everything is folded. */
  foldSome(shouldStop: () => boolean): boolean {
    const messages = this.messages;
    while (this.next < messages.length) {
      const end = Math.min(this.next + FOLD_CHUNK, messages.length);
      for (let i = this.next; i < end; i++) {
        const msg = messages[i];
        const text = this.textOf(msg);
        if (!text) continue;
        const length = this.fold(text);
        this.ids.push(msg.id);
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

  /** The messages whose folded text contains the folded query, in stored order. */
  hits(query: string): Hits {
    const folded = searchNeedle(query);
    if (folded === null) return NO_HITS;
    this.foldSome(() => false);
    const { count, bits } = this.texts.find(folded);
    // A copy of the bit set, one bit a text: small enough to cost nothing where a list of ids
    // would be a fresh block of memory on every keystroke (at 200,000 messages, a millisecond
    // or two of page faults alone).
    return count === 0 ? NO_HITS : new HitBits(count, bits.slice(), this.ids);
  }
}

/** The messages that hold a query, in stored order. */
export interface Hits {
  readonly count: number;
  /** The id of hit `index` (from 0), or undefined when there is no such hit. */
  id(index: number): Message['id'] | undefined;
}

export const NO_HITS: Hits = { count: 0, id: () => undefined };

/** Set bits in a 32-bit word. */
function bitCount(word: number): number {
  let w = word - ((word >>> 1) & 0x55555555);
  w = (w & 0x33333333) + ((w >>> 2) & 0x33333333);
  return (Math.imul((w + (w >>> 4)) & 0x0f0f0f0f, 0x01010101) >>> 24);
}

/** Hits as one bit for each text of the index, with bit t % 32 of word t / 32 for text t. */
class HitBits implements Hits {
  constructor(
    readonly count: number,
    private readonly bits: Uint32Array,
    private readonly ids: ReadonlyArray<Message['id']>,
  ) {}

  id(index: number): Message['id'] | undefined {
    if (!(index >= 0 && index < this.count)) return undefined;
    let left = index;
    for (let at = 0; at < this.bits.length; at++) {
      let word = this.bits[at];
      const inWord = bitCount(word);
      if (left >= inWord) {
        left -= inWord;
        continue;
      }
      for (; left > 0; left--) word &= word - 1;
      return this.ids[at * 32 + 31 - Math.clz32(word & -word)];
    }
    return undefined;
  }
}

/** Hit index after a step of +1 (next) or -1 (previous), wrapping around at both ends. */
export function stepHit(index: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return (index + step + count) % count;
}
