// Typed arrays that start small and double when full.

type Growable = Uint8Array<ArrayBuffer> | Uint16Array<ArrayBuffer> | Int32Array<ArrayBuffer>;

/** `units`, or a copy doubled as often as needed to hold `needed` units. */
export function withRoom<T extends Growable>(units: T, needed: number): T {
  if (needed <= units.length) return units;
  let length = Math.max(1, units.length) * 2;
  while (length < needed) length *= 2;
  const larger = new (units.constructor as new (length: number) => T)(length);
  larger.set(units);
  return larger;
}

/** A copy of `values` twice as long. */
export function grown(values: Int32Array<ArrayBuffer>): Int32Array<ArrayBuffer> {
  return withRoom(values, values.length + 1);
}
