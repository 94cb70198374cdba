// Random access to the bytes of an archive that is never read whole: a file the user chose, bytes
// already in memory, or any other source (bytes served by a host) that can answer reads by range.

export interface ByteSource {
  readonly size: number;
  /** Exactly `length` bytes from `offset`; the range lies within `size`. */
  read(offset: number, length: number): Promise<Uint8Array>;
  /** The same range as a typed Blob without copying it, for sources that are themselves Blobs. */
  slice?(offset: number, length: number, type: string): Blob;
}

/** A chosen file (or any Blob), read a range at a time. */
export function blobByteSource(blob: Blob): ByteSource {
  return {
    size: blob.size,
    read: async (offset, length) => new Uint8Array(await blob.slice(offset, offset + length).arrayBuffer()),
    slice: (offset, length, type) => blob.slice(offset, offset + length, type),
  };
}

/** Bytes already held by the page. */
export function memoryByteSource(bytes: Uint8Array): ByteSource {
  return {
    size: bytes.length,
    read: async (offset, length) => bytes.subarray(offset, offset + length),
    slice: (offset, length, type) => new Blob([bytes.subarray(offset, offset + length) as BlobPart], { type }),
  };
}
