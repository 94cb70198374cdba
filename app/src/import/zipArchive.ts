// Reads a ZIP archive held in memory (PKWARE's application note): end record search, ZIP64 records,
// central directory, stored and DEFLATE entries. Inflating is fflate's; its error texts reach the user.
import { inflateSync } from 'fflate';

export interface ZipEntry {
  /** Full path inside the archive; a directory's ends in "/". */
  name: string;
  data: Uint8Array;
}

const END_RECORD = 0x06054b50;
const ZIP64_LOCATOR = 0x07064b50;
const ZIP64_END_RECORD = 0x06064b50;
const CENTRAL_ENTRY = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;
const ZIP64_EXTRA = 0x0001;
const FLAG_UTF8 = 1 << 11;
const MAX32 = 0xffffffff;
// The end record is 22 bytes, and its comment at most 65,535 more.
const END_RECORD_SIZE = 22;
const END_SEARCH_LIMIT = 65_558;

export const INVALID_ZIP = 'invalid zip data';

function invalid(): never {
  throw new Error(INVALID_ZIP);
}

/** Little-endian reads that fail as an invalid archive instead of reading past the data. */
class Reader {
  private readonly view: DataView;
  constructor(readonly bytes: Uint8Array) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }
  private check(at: number, size: number): void {
    if (at < 0 || at + size > this.bytes.length) invalid();
  }
  u16(at: number): number {
    this.check(at, 2);
    return this.view.getUint16(at, true);
  }
  u32(at: number): number {
    this.check(at, 4);
    return this.view.getUint32(at, true);
  }
  u64(at: number): number {
    const value = this.u32(at) + this.u32(at + 4) * 2 ** 32;
    if (!Number.isSafeInteger(value)) invalid();
    return value;
  }
  slice(at: number, size: number): Uint8Array {
    this.check(at, size);
    return this.bytes.subarray(at, at + size);
  }
}

function findEndRecord(r: Reader): number {
  const last = r.bytes.length - END_RECORD_SIZE;
  for (let at = last; at >= 0 && r.bytes.length - at <= END_SEARCH_LIMIT; at--) {
    if (r.u32(at) === END_RECORD) return at;
  }
  return invalid();
}

const utf8 = new TextDecoder('utf-8');

/** UTF-8 when the archive says so (bit 11), otherwise each byte is the character with the same code. */
function decodeName(bytes: Uint8Array, flags: number): string {
  if (flags & FLAG_UTF8) return utf8.decode(bytes);
  let name = '';
  for (const byte of bytes) name += String.fromCharCode(byte);
  return name;
}

interface Sizes {
  uncompressed: number;
  compressed: number;
  offset: number;
}

/** Replaces the 32-bit fields that are 0xFFFFFFFF with the values of the ZIP64 extra field. */
function widenSizes(r: Reader, extraAt: number, extraLength: number, sizes: Sizes): Sizes {
  const wide = { ...sizes };
  const fields = (['uncompressed', 'compressed', 'offset'] as const).filter((key) => sizes[key] === MAX32);
  if (fields.length === 0) return wide;
  for (let at = extraAt; at + 4 <= extraAt + extraLength; ) {
    const tag = r.u16(at);
    const size = r.u16(at + 2);
    if (tag === ZIP64_EXTRA) {
      if (size < fields.length * 8) invalid();
      fields.forEach((key, i) => (wide[key] = r.u64(at + 4 + i * 8)));
      return wide;
    }
    at += 4 + size;
  }
  return invalid();
}

function entryData(r: Reader, method: number, sizes: Sizes): Uint8Array {
  if (r.u32(sizes.offset) !== LOCAL_HEADER) invalid();
  const start = sizes.offset + 30 + r.u16(sizes.offset + 26) + r.u16(sizes.offset + 28);
  const compressed = r.slice(start, sizes.compressed);
  if (method === 0) return compressed;
  if (method === 8) return inflateSync(compressed, { out: new Uint8Array(sizes.uncompressed) });
  throw new Error(`unknown compression type ${method}`);
}

/** Every entry of the archive, in central directory order, each decompressed. Throws with the user's text. */
export function readZipEntries(bytes: Uint8Array): ZipEntry[] {
  const r = new Reader(bytes);
  const end = findEndRecord(r);
  let count = r.u16(end + 10);
  let at = r.u32(end + 16);
  const zip64 = end >= 20 && r.u32(end - 20) === ZIP64_LOCATOR;
  if (zip64) {
    const record = r.u64(end - 20 + 8);
    if (r.u32(record) !== ZIP64_END_RECORD) invalid();
    count = r.u64(record + 32);
    at = r.u64(record + 48);
  }

  const entries: ZipEntry[] = [];
  for (let i = 0; i < count; i++) {
    if (r.u32(at) !== CENTRAL_ENTRY) invalid();
    const flags = r.u16(at + 8);
    const method = r.u16(at + 10);
    const nameLength = r.u16(at + 28);
    const extraLength = r.u16(at + 30);
    const commentLength = r.u16(at + 32);
    let sizes: Sizes = { compressed: r.u32(at + 20), uncompressed: r.u32(at + 24), offset: r.u32(at + 42) };
    if (zip64) sizes = widenSizes(r, at + 46 + nameLength, extraLength, sizes);
    const name = decodeName(r.slice(at + 46, nameLength), flags);
    entries.push({ name, data: entryData(r, method, sizes) });
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}
