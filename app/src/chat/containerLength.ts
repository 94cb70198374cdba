// The length of an Ogg voice note, read from the file itself. GStreamer's Ogg reader, fed from a
// blob, guesses the length of Opus and Vorbis notes from too few pages (0 s, or bytes ÷ bitrate) and
// corrects it only when playback reaches the end; the container states it exactly: the granule
// position of the stream's last page counts samples, at the identification header's rate (Vorbis)
// or at 48 kHz after the encoder's pre-skip (Opus).

/** Bytes read from each end of a file: the first page's headers, and the last page whole. */
export const HEAD_BYTES = 4096;
export const TAIL_BYTES = 65536 + 4096;

interface Stream {
  serial: number;
  rate: number;
  preSkip: number;
}

interface Page {
  serial: number;
  granule: number;
  bodyStart: number;
  end: number;
}

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n << 24;
    for (let k = 0; k < 8; k++) c = c & 0x80000000 ? (c << 1) ^ 0x04c11db7 : c << 1;
    table[n] = c >>> 0;
  }
  return table;
})();

/** The Ogg page checksum (CRC-32, polynomial 0x04c11db7, not reflected) with its field zeroed. */
function pageCrc(bytes: Uint8Array, start: number, end: number): number {
  let crc = 0;
  for (let i = start; i < end; i++) {
    const byte = i >= start + 22 && i < start + 26 ? 0 : bytes[i];
    crc = ((crc << 8) ^ CRC_TABLE[((crc >>> 24) ^ byte) & 0xff]) >>> 0;
  }
  return crc;
}

/** The page whose capture pattern starts at `at`, when it lies whole in `bytes` and its checksum holds. */
function pageAt(bytes: Uint8Array, at: number): Page | null {
  if (at + 27 > bytes.length) return null;
  if (bytes[at] !== 0x4f || bytes[at + 1] !== 0x67 || bytes[at + 2] !== 0x67 || bytes[at + 3] !== 0x53) return null;
  if (bytes[at + 4] !== 0) return null;
  const segments = bytes[at + 26];
  const bodyStart = at + 27 + segments;
  if (bodyStart > bytes.length) return null;
  let end = bodyStart;
  for (let i = at + 27; i < bodyStart; i++) end += bytes[i];
  if (end > bytes.length) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (pageCrc(bytes, at, end) !== view.getUint32(at + 22, true)) return null;
  const low = view.getUint32(at + 6, true);
  const high = view.getInt32(at + 10, true);
  // -1 marks a page on which no packet ends; it carries no position.
  const granule = high === -1 && low === 0xffffffff ? -1 : high * 2 ** 32 + low;
  return { serial: view.getUint32(at + 14, true), granule, bodyStart, end };
}

/** The first stream's rate and pre-skip, from the identification header in the file's first page. */
function firstStream(head: Uint8Array): Stream | null {
  const page = pageAt(head, 0);
  if (!page) return null;
  const body = head.subarray(page.bodyStart, page.end);
  const view = new DataView(body.buffer, body.byteOffset, body.byteLength);
  const text = (from: number, length: number) => String.fromCharCode(...body.subarray(from, from + length));
  if (body.length >= 19 && text(0, 8) === 'OpusHead') {
    return { serial: page.serial, rate: 48000, preSkip: view.getUint16(10, true) };
  }
  if (body.length >= 16 && body[0] === 1 && text(1, 6) === 'vorbis') {
    const rate = view.getUint32(12, true);
    return rate > 0 ? { serial: page.serial, rate, preSkip: 0 } : null;
  }
  return null;
}

/**
 * The length in seconds of an Ogg Opus or Vorbis file, given its first `HEAD_BYTES` and its last
 * `TAIL_BYTES` (or the whole file for both when it is smaller); null when the bytes are not such a
 * file or hold no position to count from.
 */
export function oggLength(head: Uint8Array, tail: Uint8Array): number | null {
  const stream = firstStream(head);
  if (!stream) return null;
  let granule = -1;
  for (let at = tail.indexOf(0x4f); at >= 0 && at + 27 <= tail.length; at = tail.indexOf(0x4f, at + 1)) {
    const page = pageAt(tail, at);
    if (!page) continue;
    if (page.serial === stream.serial && page.granule >= 0) granule = page.granule;
    at = page.end - 1;
  }
  const samples = granule - stream.preSkip;
  return samples > 0 ? samples / stream.rate : null;
}

/** The length that a media file states in its own container, when it is a format whose engine figure is unsure. */
export async function containerLength(file: Blob): Promise<number | null> {
  const head = new Uint8Array(await file.slice(0, HEAD_BYTES).arrayBuffer());
  if (!firstStream(head)) return null;
  const tail = new Uint8Array(await file.slice(Math.max(0, file.size - TAIL_BYTES)).arrayBuffer());
  return oggLength(head, tail);
}
