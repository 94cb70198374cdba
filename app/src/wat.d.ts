declare module '*.wat' {
  /** The binary WebAssembly module assembled from the text file. */
  const bytes: Uint8Array<ArrayBuffer>;
  export default bytes;
}
