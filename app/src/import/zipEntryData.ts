// The data of one archive entry, read from its place in the source: stored bytes as they lie,
// DEFLATE streams inflated piece by piece, never past the size the directory declares nor past the
// caller's cap, so that a small hostile entry cannot fill the page's memory.
import { Inflate, inflateSync } from 'fflate';
import type { ByteSource } from './byteSource';
import type { ZipEntry } from './zipArchive';
import { OVERSIZED_ENTRY, fail } from './zipErrors';

// DEFLATE cannot make more than 1,032 bytes from one (a run of length codes); an entry that claims
// more than that of its compressed size claims something no stream can hold.
const MAX_DEFLATE_RATIO = 1032;
// Read from the source in these steps, and fed to the inflater in smaller ones, which bounds what
// one step can produce before its size is checked.
const READ_STEP = 4 * 2 ** 20;
const INFLATE_STEP = 64 * 2 ** 10;

/** Fails unless the entry's declared size is one its data can have and is within `cap`. */
export function checkDeclaredSize(entry: ZipEntry, cap: number): void {
  const declared = entry.method === 0 ? entry.compressedSize : entry.size;
  const possible = entry.method === 0 || entry.size <= entry.compressedSize * MAX_DEFLATE_RATIO + MAX_DEFLATE_RATIO;
  if (declared > cap || entry.compressedSize > cap || !possible) fail(OVERSIZED_ENTRY);
}

/** Feeds the entry's inflated data to `take`, piece by piece, in order. */
async function inflatePieces(source: ByteSource, entry: ZipEntry, cap: number, take: (piece: Uint8Array) => void) {
  const limit = Math.min(entry.size, cap);
  let made = 0;
  const inflater = new Inflate((piece) => {
    made += piece.length;
    if (made > limit) fail(OVERSIZED_ENTRY);
    if (piece.length > 0) take(piece);
  });
  const end = entry.dataOffset + entry.compressedSize;
  if (entry.compressedSize === 0) inflater.push(new Uint8Array(), true);
  for (let at = entry.dataOffset; at < end; at += READ_STEP) {
    const chunk = await source.read(at, Math.min(READ_STEP, end - at));
    for (let i = 0; i < chunk.length; i += INFLATE_STEP) {
      inflater.push(chunk.subarray(i, i + INFLATE_STEP), at + i + INFLATE_STEP >= end);
    }
  }
}

/** The entry's bytes, whole, for entries small enough to hold twice (a chat text). Throws with the user's text. */
export async function readEntryBytes(source: ByteSource, entry: ZipEntry, cap: number): Promise<Uint8Array> {
  checkDeclaredSize(entry, cap);
  const data = await source.read(entry.dataOffset, entry.compressedSize);
  if (entry.method === 0) return data;
  // A buffer of a fixed size is never grown: one byte more than declared shows an entry that goes on.
  const out = inflateSync(data, { out: new Uint8Array(entry.size + 1) });
  if (out.length > entry.size) fail(OVERSIZED_ENTRY);
  return out;
}

/** The entry as a typed Blob: a slice of the source when stored and the source can slice, else its bytes. */
export async function readEntryBlob(source: ByteSource, entry: ZipEntry, type: string, cap: number): Promise<Blob> {
  checkDeclaredSize(entry, cap);
  if (entry.method === 0) {
    if (source.slice) return source.slice(entry.dataOffset, entry.compressedSize, type);
    return new Blob([(await source.read(entry.dataOffset, entry.compressedSize)) as BlobPart], { type });
  }
  // Each piece becomes a Blob at once, so the browser may keep a large file outside the page's heap.
  const pieces: Blob[] = [];
  await inflatePieces(source, entry, cap, (piece) => pieces.push(new Blob([piece as BlobPart])));
  return new Blob(pieces, { type });
}
