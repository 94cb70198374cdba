// The scan of narrow texts one byte at a time, for an engine without WebAssembly's 128-bit
// operations. It answers exactly as scanKernel.wat does.
import { NARROW_SEPARATOR } from './narrowText';

/**
 * Sets, in the bit set `out` (zero before), the bit of each text in `bytes[0, length)` that holds
 * the `needleLength` (at least 1) bytes at `needleAt`: text t is bit t % 32 of word t / 32.
 * Returns how many texts it marked.
 */
export function scanScalar(bytes: Uint8Array, length: number, needleAt: number, needleLength: number, out: Uint32Array): number {
  const first = bytes[needleAt];
  let count = 0;
  let text = 0;
  for (let at = 0; at + needleLength <= length; at++) {
    const byte = bytes[at];
    if (byte === NARROW_SEPARATOR) {
      text++;
      continue;
    }
    if (byte !== first) continue;
    let same = 1;
    while (same < needleLength && bytes[at + same] === bytes[needleAt + same]) same++;
    if (same < needleLength) continue;
    out[text >>> 5] |= 1 << (text & 31);
    count++;
    // On to the text's separator, which the next round counts.
    at = bytes.indexOf(NARROW_SEPARATOR, at + needleLength) - 1;
  }
  return count;
}
