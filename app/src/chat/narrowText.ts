// Folded texts as narrow bytes, which the search holds and scans: half the size of the same
// texts in UTF-16. A code unit below 0x80 is written as itself; any other as three bytes from
// 0xA0 to 0xFF, a lead (0xF0 to 0xFF) and two followers (0xA0 to 0xDF). A needle written this
// way begins with a unit's first byte, and a lead is never a follower, so it is found exactly
// where its units are. 0xE0 follows each text and stands for nothing else, so no needle spans
// two texts.

/** Follows each text. */
export const NARROW_SEPARATOR = 0xe0;

const LEAD = 0xf0;
const FOLLOWER = 0xa0;

/** Bytes that `length` units and their separator can take. */
export function narrowRoom(length: number): number {
  return length * 3 + 1;
}

/** Writes `units[0, length)` into `out` from `at`; returns where they end. */
export function narrowInto(units: Uint16Array, length: number, out: Uint8Array, at: number): number {
  for (let i = 0; i < length; i++) {
    const unit = units[i];
    if (unit < 0x80) {
      out[at++] = unit;
    } else {
      out[at++] = LEAD + (unit >> 12);
      out[at++] = FOLLOWER + ((unit >> 6) & 0x3f);
      out[at++] = FOLLOWER + (unit & 0x3f);
    }
  }
  return at;
}
