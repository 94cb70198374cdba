// The header lines of an export as the first pass finds them, kept for the second pass.

// Numbers kept per header line between the two passes, in a typed array so that they are not garbage.
const LINE_START = 0;
const LINE_NUMBER = 1;
const REST_START = 2;
const STAMP = 3;
const CANDIDATE = 4;
const FIELDS = 5;
// A header line is some 20 characters before the sender and the text, so this rarely needs to grow,
// and it never reserves more than the text itself takes.
const CHARS_PER_HEADER = 40;

/** The header lines of an export, found by the first pass and read by the second. */
export class HeaderTable {
  length = 0;
  private data: Int32Array;

  /** Room for one header per `CHARS_PER_HEADER` characters of a text of `textLength`, grown when a chat has more. */
  constructor(textLength: number) {
    this.data = new Int32Array(FIELDS * Math.max(1024, Math.ceil(textLength / CHARS_PER_HEADER)));
  }

  /**
   * `stamp` is the id of the header's timestamp, `candidate` the id of the name before ": " on the line
   * (-1 when there is none).
   */
  add(lineStart: number, lineNumber: number, restStart: number, stamp: number, candidate: number): void {
    if ((this.length + 1) * FIELDS > this.data.length) {
      const wider = new Int32Array(this.data.length * 2);
      wider.set(this.data);
      this.data = wider;
    }
    const d = this.data;
    const at = this.length++ * FIELDS;
    d[at + LINE_START] = lineStart;
    d[at + LINE_NUMBER] = lineNumber;
    d[at + REST_START] = restStart;
    d[at + STAMP] = stamp;
    d[at + CANDIDATE] = candidate;
  }

  lineStart(h: number): number {
    return this.data[h * FIELDS + LINE_START];
  }

  lineNumber(h: number): number {
    return this.data[h * FIELDS + LINE_NUMBER];
  }

  restStart(h: number): number {
    return this.data[h * FIELDS + REST_START];
  }

  stamp(h: number): number {
    return this.data[h * FIELDS + STAMP];
  }

  candidate(h: number): number {
    return this.data[h * FIELDS + CANDIDATE];
  }
}
