// Counts stretches of text (words, runs of emoji) by what they spell, without making a string of
// each: the caller hashes a stretch as it reads it, and a stretch met before is found by its hash
// and checked unit for unit in place. Only a stretch never met before is copied out. A
// conversation holds millions of words and a few thousand different spellings.

import { grown, withRoom } from '../growing';

export class SpanTable {
  /** Open addressing: each slot holds a spelling's number + 1, or 0 when free. */
  private slots = new Int32Array(1024);
  private hashes = new Int32Array(512);
  private counts = new Int32Array(512);
  private readonly spellings: string[] = [];
  /**
   * Every spelling's UTF-16 units one after another, and where each starts and how long it is: a
   * typed array is compared with in a plain loop, quicker in both engines than a string method.
   */
  private units = new Uint16Array(4096);
  private unitCount = 0;
  private starts = new Int32Array(512);
  private lengths = new Int32Array(512);

  /** Counts the stretch of `text` from `start` to `end`, whose hash is `hash`; returns its spelling's number. */
  count(text: string, start: number, end: number, hash: number): number {
    const mask = this.slots.length - 1;
    let at = (hash ^ (hash >>> 15)) & mask;
    const length = end - start;
    for (let slot = this.slots[at]; slot !== 0; slot = this.slots[at]) {
      const known = slot - 1;
      if (this.hashes[known] === hash && this.lengths[known] === length) {
        const units = this.units;
        const from = this.starts[known] - start;
        let i = start;
        while (i < end && units[from + i] === text.charCodeAt(i)) i++;
        if (i === end) {
          this.counts[known]++;
          return known;
        }
      }
      at = (at + 1) & mask;
    }
    return this.addSpelling(text, start, end, hash, at);
  }

  /** Adds a stretch never met before, in the free slot `at`; kept out of `count` so that the look-up stays small. */
  private addSpelling(text: string, start: number, end: number, hash: number, at: number): number {
    const length = end - start;
    const spelling = this.spellings.length;
    if (spelling === this.counts.length) {
      this.hashes = grown(this.hashes);
      this.counts = grown(this.counts);
      this.starts = grown(this.starts);
      this.lengths = grown(this.lengths);
    }
    this.units = withRoom(this.units, this.unitCount + length);
    this.starts[spelling] = this.unitCount;
    this.lengths[spelling] = length;
    for (let i = start; i < end; i++) this.units[this.unitCount++] = text.charCodeAt(i);
    this.spellings.push(text.slice(start, end));
    this.hashes[spelling] = hash;
    this.counts[spelling] = 1;
    this.slots[at] = spelling + 1;
    // Kept at most half full, so that a look-up meets a free slot soon.
    if (this.spellings.length * 2 > this.slots.length) this.rehash();
    return spelling;
  }

  /** How many different spellings were met; they are numbered from 0 in the order first met. */
  get size(): number {
    return this.spellings.length;
  }

  /** How often the spelling numbered `spelling` was met. */
  countOf(spelling: number): number {
    return this.counts[spelling];
  }

  /** Calls `visit` with each spelling met, in the order they were first met, how often it was and its number. */
  forEach(visit: (spelling: string, count: number, number: number) => void): void {
    for (let spelling = 0; spelling < this.spellings.length; spelling++) visit(this.spellings[spelling], this.counts[spelling], spelling);
  }

  private rehash(): void {
    this.slots = new Int32Array(this.slots.length * 2);
    const mask = this.slots.length - 1;
    for (let spelling = 0; spelling < this.spellings.length; spelling++) {
      const hash = this.hashes[spelling];
      let at = (hash ^ (hash >>> 15)) & mask;
      while (this.slots[at] !== 0) at = (at + 1) & mask;
      this.slots[at] = spelling + 1;
    }
  }
}
