// Numbers the tokens of a conversation's texts (the stretches between spaces and line breaks) by
// what they spell and counts how often each comes. The caller keeps the last eight UTF-16 units
// of the token it reads in four numbers, two units each, and hands them over with where the token
// lies in its text. Those eight units, with the length, tell a short token exactly, and most
// tokens are short: the look-up then compares four numbers and reads no unit again. A longer
// token is checked unit for unit against the first met of its kind, up to where its last eight
// units begin.

import { grown, withRoom } from '../growing';

/**
 * Each slot: the last eight units (four numbers), then the length and the token's number + 1
 * (0: free) in one number; small, so that more of the table stays in the processor's cache.
 */
const LOW = 0;
const MIDDLE = 1;
const HIGH = 2;
const TOP = 3;
const TOKEN = 4;
const SLOT = 5;
/** The low bits of a slot's last number hold the length. */
const LENGTH_BITS = 8;
const LENGTH_MASK = (1 << LENGTH_BITS) - 1;
/**
 * Most tokens kept. A conversation in a script written without spaces has a token per text and
 * few of them come twice: past this many, a token not met before is left to the caller each time.
 */
const MOST_TOKENS = 1 << 17;
/** Units kept in the numbers. */
const TAIL = 8;

export class TokenTable {
  /** Open addressing, kept at most half full so that a look-up meets a free slot soon. */
  private slots = new Int32Array(1024 * SLOT);
  private bits = 10;
  private counts = new Int32Array(512);
  /** By token number: where its units before the last eight start in `units`. */
  private heads = new Int32Array(512);
  private size = 0;
  /** The units before the last eight of every longer token, one token after another. */
  private units = new Uint16Array(4096);
  private unitCount = 0;

  /** How many different tokens were met; they are numbered from 0 in the order first met. */
  get tokens(): number {
    return this.size;
  }

  /** How often the token numbered `token` was met. */
  countOf(token: number): number {
    return this.counts[token];
  }

  /**
   * Counts a token of `length` units, at most eight, whose units are all in `low`, `middle`,
   * `high` and `top` (as for `count`), when it is met in the first slot it looks at, and returns
   * its number; otherwise returns -1 and `count` must be asked. Small, so that the engines build
   * it into the caller's loop: it is what nearly every token comes to.
   */
  quick(low: number, middle: number, high: number, top: number, length: number): number {
    const slots = this.slots;
    const slot = place(low, middle, high, top, length, this.bits) * SLOT;
    const last = slots[slot + TOKEN];
    if (slots[slot + LOW] !== low || slots[slot + MIDDLE] !== middle || slots[slot + HIGH] !== high
      || slots[slot + TOP] !== top || (last & LENGTH_MASK) !== length || length > TAIL) return -1;
    const token = (last >>> LENGTH_BITS) - 1;
    this.counts[token]++;
    return token;
  }

  /**
   * Counts the token of `text` from `start` to `end`, at most 255 units long, whose last eight
   * units are `low` (the last two), `middle`, `high` and `top`, earlier units first in each
   * number; returns its number, or -1 for a token not met before once the table is full.
   */
  count(text: string, start: number, end: number, low: number, middle: number, high: number, top: number): number {
    const slots = this.slots;
    const length = end - start;
    const mask = (1 << this.bits) - 1;
    let at = place(low, middle, high, top, length, this.bits);
    for (let slot = at * SLOT, last = slots[slot + TOKEN]; last !== 0; slot = at * SLOT, last = slots[slot + TOKEN]) {
      if (slots[slot + LOW] === low && slots[slot + MIDDLE] === middle && slots[slot + HIGH] === high && slots[slot + TOP] === top
        && (last & LENGTH_MASK) === length) {
        const token = (last >>> LENGTH_BITS) - 1;
        if (length <= TAIL || this.sameHead(text, start, end - TAIL, this.heads[token])) {
          this.counts[token]++;
          return token;
        }
      }
      at = (at + 1) & mask;
    }
    return this.size < MOST_TOKENS ? this.addToken(text, start, end, low, middle, high, top, at) : -1;
  }

  /** Whether the units of `text` from `start` to `end` are those kept from `from` on. */
  private sameHead(text: string, start: number, end: number, from: number): boolean {
    const units = this.units;
    const offset = from - start;
    let i = start;
    while (i < end && units[offset + i] === text.charCodeAt(i)) i++;
    return i === end;
  }

  /** Adds a token never met before, in the free slot `at`; kept out of `count` so that the look-up stays small. */
  private addToken(text: string, start: number, end: number, low: number, middle: number, high: number, top: number, at: number): number {
    const token = this.size++;
    if (token === this.counts.length) {
      this.counts = grown(this.counts);
      this.heads = grown(this.heads);
    }
    this.counts[token] = 1;
    this.heads[token] = this.unitCount;
    const head = end - start - TAIL;
    this.units = withRoom(this.units, this.unitCount + head);
    const slot = at * SLOT;
    this.slots[slot + LOW] = low;
    this.slots[slot + MIDDLE] = middle;
    this.slots[slot + HIGH] = high;
    this.slots[slot + TOP] = top;
    this.slots[slot + TOKEN] = ((token + 1) << LENGTH_BITS) | (end - start);
    for (let i = start; i < end - TAIL; i++) this.units[this.unitCount++] = text.charCodeAt(i);
    if (this.size * 2 > 1 << this.bits) this.grow();
    return token;
  }

  private grow(): void {
    const old = this.slots;
    this.bits++;
    const slots = new Int32Array(old.length * 2);
    const mask = (1 << this.bits) - 1;
    for (let from = 0; from < old.length; from += SLOT) {
      if (old[from + TOKEN] === 0) continue;
      let at = place(old[from + LOW], old[from + MIDDLE], old[from + HIGH], old[from + TOP], old[from + TOKEN] & LENGTH_MASK, this.bits);
      while (slots[at * SLOT + TOKEN] !== 0) at = (at + 1) & mask;
      for (let field = 0; field < SLOT; field++) slots[at * SLOT + field] = old[from + field];
    }
    this.slots = slots;
  }
}

/**
 * The slot a token starts looking from: its numbers folded into one and multiplied by a large odd
 * number, whose top `bits` bits are well mixed. One multiplication: this runs for every token.
 */
function place(low: number, middle: number, high: number, top: number, length: number, bits: number): number {
  return Math.imul(low ^ (middle << 3) ^ (high << 7) ^ top ^ length, 0x9e3779b1) >>> (32 - bits);
}
