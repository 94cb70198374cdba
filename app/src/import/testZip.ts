// Builds small ZIP archives for tests, including the forms real tools rarely write (ZIP64, names
// without the UTF-8 flag, other methods, damaged data).
import { deflateSync } from 'fflate';

export interface TestEntry {
  name: string | Uint8Array;
  data?: string | Uint8Array;
  /** 0 stored (default), 8 deflated, or any other number written as is. */
  method?: number;
  /** Defaults to true for names given as text, false for raw bytes. */
  utf8Flag?: boolean;
  /** Replaces the compressed bytes (to damage a stream). */
  payload?: Uint8Array;
  /** An extra field in the local header only, as some tools write one the directory does not repeat. */
  localExtra?: Uint8Array;
  /** Replaces the uncompressed size the directory declares. */
  declaredSize?: number;
}

export interface TestZipOptions {
  /** Write ZIP64 end records and put sizes and offsets in the ZIP64 extra field. */
  zip64?: boolean;
  /** With zip64: leave the extra field out while still marking the fields as 0xFFFFFFFF. */
  omitZip64Extra?: boolean;
  comment?: string;
}

const enc = new TextEncoder();
const bytesOf = (v: string | Uint8Array) => (typeof v === 'string' ? enc.encode(v) : v);

class Writer {
  private chunks: Uint8Array[] = [];
  private small: number[] = [];
  private written = 0;
  get length() {
    return this.written + this.small.length;
  }
  u16(v: number) {
    this.small.push(v & 0xff, (v >>> 8) & 0xff);
    return this;
  }
  u32(v: number) {
    this.u16(v & 0xffff).u16(Math.floor(v / 0x10000) & 0xffff);
    return this;
  }
  u64(v: number) {
    return this.u32(v % 2 ** 32).u32(Math.floor(v / 2 ** 32));
  }
  private flush() {
    this.chunks.push(Uint8Array.from(this.small));
    this.written += this.small.length;
    this.small = [];
  }
  bytes(b: Uint8Array) {
    this.flush();
    this.chunks.push(b);
    this.written += b.length;
    return this;
  }
  done() {
    this.flush();
    const out = new Uint8Array(this.written);
    let at = 0;
    for (const chunk of this.chunks) {
      out.set(chunk, at);
      at += chunk.length;
    }
    return out;
  }
}

export function buildZip(entries: TestEntry[], options: TestZipOptions = {}): Uint8Array {
  const out = new Writer();
  const central = new Writer();
  const big = options.zip64 === true;
  for (const entry of entries) {
    const name = bytesOf(entry.name);
    const data = bytesOf(entry.data ?? '');
    const method = entry.method ?? 0;
    const payload = entry.payload ?? (method === 8 ? deflateSync(data) : data);
    const flags = (entry.utf8Flag ?? typeof entry.name === 'string') ? 1 << 11 : 0;
    const offset = out.length;
    const extra = new Writer();
    if (big && !options.omitZip64Extra) extra.u16(1).u16(24).u64(entry.declaredSize ?? data.length).u64(payload.length).u64(offset);
    const extraBytes = extra.done();
    const localExtra = Uint8Array.from([...extraBytes, ...(entry.localExtra ?? [])]);
    const size = entry.declaredSize ?? data.length;

    out.u32(0x04034b50).u16(20).u16(flags).u16(method).u32(0).u32(0);
    out.u32(big ? 0xffffffff : payload.length).u32(big ? 0xffffffff : size);
    out.u16(name.length).u16(localExtra.length).bytes(name).bytes(localExtra).bytes(payload);

    central.u32(0x02014b50).u16(45).u16(20).u16(flags).u16(method).u32(0).u32(0);
    central.u32(big ? 0xffffffff : payload.length).u32(big ? 0xffffffff : size);
    central.u16(name.length).u16(extraBytes.length).u16(0).u16(0).u16(0).u32(0);
    central.u32(big ? 0xffffffff : offset).bytes(name).bytes(extraBytes);
  }
  const centralBytes = central.done();
  const centralAt = out.length;
  out.bytes(centralBytes);
  if (big) {
    const recordAt = out.length;
    out.u32(0x06064b50).u64(44).u16(45).u16(45).u32(0).u32(0);
    out.u64(entries.length).u64(entries.length).u64(centralBytes.length).u64(centralAt);
    out.u32(0x07064b50).u32(0).u64(recordAt).u32(1);
  }
  const comment = enc.encode(options.comment ?? '');
  out.u32(0x06054b50).u16(0).u16(0);
  out.u16(big ? 0xffff : entries.length).u16(big ? 0xffff : entries.length);
  out.u32(centralBytes.length).u32(big ? 0xffffffff : centralAt).u16(comment.length).bytes(comment);
  return out.done();
}

/** The message of what `run` throws, exactly as the user would see it; null when it does not throw. */
export function failureOf(run: () => unknown): string | null {
  try {
    run();
  } catch (failure) {
    return failure instanceof Error ? failure.message : String(failure);
  }
  return null;
}

/** The message `run` rejects with, exactly as the user would see it; null when it resolves. */
export async function rejectionOf(run: () => Promise<unknown>): Promise<string | null> {
  try {
    await run();
  } catch (failure) {
    return failure instanceof Error ? failure.message : String(failure);
  }
  return null;
}
