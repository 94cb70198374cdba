// Reads the directory of a ZIP archive (PKWARE's application note) in place: the end record from the
// end of the source, the ZIP64 records, the central directory, and each entry's local header, so that
// every entry's data is known by where it lies and nothing else of the archive is read.
import type { ByteSource } from './byteSource';
import { DAMAGED_ZIP, INVALID_ZIP, TRUNCATED_ZIP, fail, unknownMethod } from './zipErrors';

export interface ZipEntry {
  /** Full path inside the archive; a directory's ends in "/". */
  name: string;
  /** 0 stored, 8 deflated. */
  method: number;
  compressedSize: number;
  /** The uncompressed size the directory declares. */
  size: number;
  /** Where the entry's data begins, after its local header. */
  dataOffset: number;
}

const END_RECORD = 0x06054b50;
const ZIP64_LOCATOR = 0x07064b50;
const ZIP64_END_RECORD = 0x06064b50;
const CENTRAL_ENTRY = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;
const ZIP64_EXTRA = 0x0001;
const FLAG_UTF8 = 1 << 11;
const MAX32 = 0xffffffff;
// The end record is 22 bytes, and its comment at most 65,535 more; the ZIP64 locator sits just before it.
const END_RECORD_SIZE = 22;
const END_SEARCH_LIMIT = 65_558;
const LOCATOR_SIZE = 20;
const ZIP64_RECORD_SIZE = 56;
const CENTRAL_ENTRY_SIZE = 46;
const LOCAL_HEADER_SIZE = 30;
// A directory this large would list millions of files: taken as a damaged size rather than read.
const MAX_DIRECTORY_SIZE = 256 * 2 ** 20;
// Local headers close to each other are read together; a read never spans more than this.
const HEADER_READ_SPAN = 4 * 2 ** 20;
// Room for the local extra field, which may differ from the central one.
const HEADER_SLACK = 256;
const PARALLEL_READS = 8;

/** Little-endian reads inside one buffer; a read past its end fails with `outside`. */
class Reader {
  private readonly view: DataView;
  constructor(readonly bytes: Uint8Array, private readonly outside: string) {
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  }
  fits(at: number, size: number): boolean {
    return at >= 0 && at + size <= this.bytes.length;
  }
  private check(at: number, size: number): void {
    if (!this.fits(at, size)) fail(this.outside);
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
    if (!Number.isSafeInteger(value)) fail(DAMAGED_ZIP);
    return value;
  }
  slice(at: number, size: number): Uint8Array {
    this.check(at, size);
    return this.bytes.subarray(at, at + size);
  }
}

const utf8 = new TextDecoder('utf-8');

/** UTF-8 when the archive says so (bit 11), otherwise each byte is the character with the same code. */
function decodeName(bytes: Uint8Array, flags: number): string {
  if (flags & FLAG_UTF8) return utf8.decode(bytes);
  let name = '';
  for (const byte of bytes) name += String.fromCharCode(byte);
  return name;
}

interface Directory {
  count: number;
  offset: number;
  size: number;
  /** Where the end records begin: the directory lies before them. */
  end: number;
  zip64: boolean;
}

/** A file with no end record that begins as an archive does was cut short; anything else is no archive. */
async function missingEnd(source: ByteSource): Promise<never> {
  const start = source.size >= 4 ? await source.read(0, 4) : new Uint8Array();
  const archive = start.length === 4 && new DataView(start.buffer, start.byteOffset).getUint32(0, true) === LOCAL_HEADER;
  return fail(archive ? TRUNCATED_ZIP : INVALID_ZIP);
}

async function findDirectory(source: ByteSource): Promise<Directory> {
  const tailLength = Math.min(source.size, END_SEARCH_LIMIT + LOCATOR_SIZE);
  const tailStart = source.size - tailLength;
  const tail = new Reader(await source.read(tailStart, tailLength), INVALID_ZIP);
  let at = tailLength - END_RECORD_SIZE;
  while (at >= 0 && tailLength - at <= END_SEARCH_LIMIT && tail.u32(at) !== END_RECORD) at--;
  if (at < 0 || tailLength - at > END_SEARCH_LIMIT) return missingEnd(source);

  const end = tailStart + at;
  const locator = at - LOCATOR_SIZE;
  if (locator < 0 || tail.u32(locator) !== ZIP64_LOCATOR) {
    return { count: tail.u16(at + 10), size: tail.u32(at + 12), offset: tail.u32(at + 16), end, zip64: false };
  }
  const recordAt = tail.u64(locator + 8);
  if (recordAt + ZIP64_RECORD_SIZE > end - LOCATOR_SIZE) fail(DAMAGED_ZIP);
  const record = new Reader(await source.read(recordAt, ZIP64_RECORD_SIZE), DAMAGED_ZIP);
  if (record.u32(0) !== ZIP64_END_RECORD) fail(DAMAGED_ZIP);
  return { count: record.u64(32), size: record.u64(40), offset: record.u64(48), end: recordAt, zip64: true };
}

interface Sizes {
  size: number;
  compressedSize: number;
  offset: number;
}

/** Replaces the 32-bit fields that are 0xFFFFFFFF with the values of the ZIP64 extra field. */
function widenSizes(r: Reader, extraAt: number, extraLength: number, sizes: Sizes): Sizes {
  const fields = (['size', 'compressedSize', 'offset'] as const).filter((key) => sizes[key] === MAX32);
  if (fields.length === 0) return sizes;
  const wide = { ...sizes };
  for (let at = extraAt; at + 4 <= extraAt + extraLength; ) {
    const tag = r.u16(at);
    const length = r.u16(at + 2);
    if (tag === ZIP64_EXTRA) {
      if (length < fields.length * 8) fail(INVALID_ZIP);
      fields.forEach((key, i) => (wide[key] = r.u64(at + 4 + i * 8)));
      return wide;
    }
    at += 4 + length;
  }
  return fail(INVALID_ZIP);
}

/** An entry as the central directory lists it, before its local header is read. */
interface Listed {
  name: string;
  method: number;
  sizes: Sizes;
  /** How much of the local header to read at first: its fixed part, the name and room for the extra field. */
  headerGuess: number;
}

function listEntries(r: Reader, dir: Directory, sourceSize: number): Listed[] {
  const listed: Listed[] = [];
  let at = 0;
  for (let i = 0; i < dir.count; i++) {
    if (!r.fits(at, CENTRAL_ENTRY_SIZE) || r.u32(at) !== CENTRAL_ENTRY) fail(DAMAGED_ZIP);
    const flags = r.u16(at + 8);
    const method = r.u16(at + 10);
    const nameLength = r.u16(at + 28);
    const extraLength = r.u16(at + 30);
    const commentLength = r.u16(at + 32);
    let sizes: Sizes = { compressedSize: r.u32(at + 20), size: r.u32(at + 24), offset: r.u32(at + 42) };
    if (dir.zip64) sizes = widenSizes(r, at + CENTRAL_ENTRY_SIZE + nameLength, extraLength, sizes);
    const name = decodeName(r.slice(at + CENTRAL_ENTRY_SIZE, nameLength), flags);
    if (method !== 0 && method !== 8) fail(unknownMethod(method));
    if (sizes.offset + LOCAL_HEADER_SIZE + sizes.compressedSize > sourceSize) fail(DAMAGED_ZIP);
    listed.push({ name, method, sizes, headerGuess: LOCAL_HEADER_SIZE + nameLength + extraLength + HEADER_SLACK });
    at += CENTRAL_ENTRY_SIZE + nameLength + extraLength + commentLength;
    if (at > r.bytes.length) fail(DAMAGED_ZIP);
  }
  return listed;
}

/** Runs `jobs` with at most `width` of them at a time. */
async function inParallel(jobs: (() => Promise<void>)[], width: number): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) await jobs[next++]();
  };
  await Promise.all(Array.from({ length: Math.min(width, jobs.length) }, worker));
}

/** Where each entry's data begins, from its local header; headers near each other are read in one go. */
async function locateData(source: ByteSource, listed: Listed[]): Promise<number[]> {
  const starts = new Array<number>(listed.length);
  const order = listed.map((_, i) => i).sort((a, b) => listed[a].sizes.offset - listed[b].sizes.offset);
  const jobs: (() => Promise<void>)[] = [];
  for (let i = 0; i < order.length; ) {
    const from = listed[order[i]].sizes.offset;
    let to = from;
    const group: number[] = [];
    for (; i < order.length; i++) {
      const entry = listed[order[i]];
      const reach = Math.min(source.size, entry.sizes.offset + entry.headerGuess);
      if (group.length > 0 && reach - from > HEADER_READ_SPAN) break;
      group.push(order[i]);
      to = Math.max(to, reach);
    }
    jobs.push(async () => {
      const span = new Reader(await source.read(from, to - from), DAMAGED_ZIP);
      for (const index of group) {
        const { offset, compressedSize } = listed[index].sizes;
        let header = span;
        let at = offset - from;
        if (!span.fits(at, LOCAL_HEADER_SIZE)) {
          header = new Reader(await source.read(offset, LOCAL_HEADER_SIZE), DAMAGED_ZIP);
          at = 0;
        }
        if (header.u32(at) !== LOCAL_HEADER) fail(DAMAGED_ZIP);
        const start = offset + LOCAL_HEADER_SIZE + header.u16(at + 26) + header.u16(at + 28);
        if (start + compressedSize > source.size) fail(DAMAGED_ZIP);
        starts[index] = start;
      }
    });
  }
  await inParallel(jobs, PARALLEL_READS);
  return starts;
}

/**
 * Every entry of the archive, in central directory order, with where its data lies. Reads only the
 * end of the source, the directory and the local headers. Throws with the user's text.
 */
export async function readZipDirectory(source: ByteSource): Promise<ZipEntry[]> {
  const dir = await findDirectory(source);
  if (dir.count === 0) return [];
  const fits =
    dir.offset + dir.size <= dir.end && dir.size <= MAX_DIRECTORY_SIZE && dir.count * CENTRAL_ENTRY_SIZE <= dir.size;
  if (!fits) fail(DAMAGED_ZIP);
  const listed = listEntries(new Reader(await source.read(dir.offset, dir.size), DAMAGED_ZIP), dir, source.size);
  const starts = await locateData(source, listed);
  return listed.map(({ name, method, sizes }, i) => ({
    name,
    method,
    compressedSize: sizes.compressedSize,
    size: sizes.size,
    dataOffset: starts[i],
  }));
}
