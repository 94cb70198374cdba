// The typed arrays the insights count into start small and double when full.

/** A copy of `values` twice as long. */
export function grown(values: Int32Array): Int32Array<ArrayBuffer> {
  const larger = new Int32Array(values.length * 2);
  larger.set(values);
  return larger;
}

/** `units`, or a copy doubled as often as needed to hold `needed` units. */
export function withRoom(units: Uint16Array<ArrayBuffer>, needed: number): Uint16Array<ArrayBuffer> {
  if (needed <= units.length) return units;
  let length = units.length * 2;
  while (length < needed) length *= 2;
  const larger = new Uint16Array(length);
  larger.set(units);
  return larger;
}
