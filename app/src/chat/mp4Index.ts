// Whether an MP4 file (ISO base media: .mp4, .m4a, .mov, .3gp) still holds its index. A file cut
// short before its 'moov' box cannot be played, yet GStreamer fed from a blob, and at times one
// served by ranges, waits for the rest of it forever instead of failing; walking the file's
// top-level boxes tells at once.

/** At most this many top-level boxes are walked; real files have a handful. */
const MAX_BOXES = 64;

/** A file's bytes, read a stretch at a time: a blob's, or a server's that answers ranged requests. */
export interface RangedBytes {
  size: number;
  /** The bytes from `from`, `length` of them or up to the end; rejects when they cannot be read. */
  at(from: number, length: number): Promise<DataView>;
}

const blobBytes = (file: Blob): RangedBytes => ({
  size: file.size,
  at: async (from, length) => new DataView(await file.slice(from, from + length).arrayBuffer()),
});

const typeOf = (view: DataView) => String.fromCharCode(view.getUint8(4), view.getUint8(5), view.getUint8(6), view.getUint8(7));

/** True when `file` is ISO base media whose boxes end early or hold no 'moov'; false otherwise. */
export async function lacksMp4Index(source: Blob | RangedBytes): Promise<boolean> {
  const file = source instanceof Blob ? blobBytes(source) : source;
  let at = 0;
  let n = 0;
  for (; n < MAX_BOXES && at < file.size; n++) {
    const header = await file.at(at, Math.min(16, file.size - at));
    if (header.byteLength < 8) return n > 0;
    const type = typeOf(header);
    if (n === 0 && type !== 'ftyp') return false;
    let size = header.getUint32(0);
    if (size === 1) {
      if (header.byteLength < 16) return true;
      size = header.getUint32(8) * 2 ** 32 + header.getUint32(12);
    } else if (size === 0) {
      size = file.size - at;
    }
    if (size < 8 || at + size > file.size) return true;
    if (type === 'moov') return false;
    at += size;
  }
  // Every box walked whole without an index, or not ISO media at all (an empty file).
  return n > 0 && at >= file.size;
}
