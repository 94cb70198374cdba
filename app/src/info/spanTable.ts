// Counts stretches of text (words, runs of emoji) by what they spell, without making a string of
// each: the caller hashes a stretch as it reads it (hash × 31 + unit, for each UTF-16 unit), and a stretch met before is found by its hash
// and checked character for character in place. Only a stretch never met before is copied out.
// A conversation holds millions of words and a few thousand different spellings.

export class SpanTable {
  /** Open addressing: each slot holds a spelling's number + 1, or 0 when free. */
  private slots = new Int32Array(1024);
  private hashes = new Int32Array(512);
  private counts = new Int32Array(512);
  private readonly spellings: string[] = [];

  /** Counts the stretch of `text` from `start` to `end`, whose hash is `hash`. */
  count(text: string, start: number, end: number, hash: number): void {
    const mask = this.slots.length - 1;
    let at = (hash ^ (hash >>> 15)) & mask;
    for (let slot = this.slots[at]; slot !== 0; slot = this.slots[at]) {
      const known = this.spellings[slot - 1];
      if (this.hashes[slot - 1] === hash && known.length === end - start && text.startsWith(known, start)) {
        this.counts[slot - 1]++;
        return;
      }
      at = (at + 1) & mask;
    }
    const spelling = this.spellings.length;
    if (spelling === this.counts.length) {
      this.hashes = grown(this.hashes);
      this.counts = grown(this.counts);
    }
    this.spellings.push(text.slice(start, end));
    this.hashes[spelling] = hash;
    this.counts[spelling] = 1;
    this.slots[at] = spelling + 1;
    // Kept at most half full, so that a look-up meets a free slot soon.
    if (this.spellings.length * 2 > this.slots.length) this.rehash();
  }

  /** Calls `visit` with each spelling met, in the order they were first met, and how often it was. */
  forEach(visit: (spelling: string, count: number) => void): void {
    for (let spelling = 0; spelling < this.spellings.length; spelling++) visit(this.spellings[spelling], this.counts[spelling]);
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

function grown(values: Int32Array): Int32Array<ArrayBuffer> {
  const larger = new Int32Array(values.length * 2);
  larger.set(values);
  return larger;
}
