// The header lines of an export as the first pass finds them, kept for the second pass.
import type { DateTime, HeaderScanner } from './exportHeader';

// Numbers kept per header line between the two passes, in a typed array so that they are not garbage.
const LINE_START = 0;
const LINE_NUMBER = 1;
const REST_START = 2;
const YEAR = 3;
const MONTH = 4;
const DAY = 5;
const HOUR = 6;
const MINUTE = 7;
const SECOND = 8;
const FIELDS = 9;

/** The header lines of an export, found by the first pass and read by the second. */
export class HeaderTable implements DateTime {
  length = 0;
  private data = new Int32Array(FIELDS * 1024);
  // The date and time of the header `load` last read, in the shape the timestamp maker takes.
  year = 0;
  month = 0;
  day = 0;
  hour = 0;
  minute = 0;
  second = 0;

  add(lineStart: number, lineNumber: number, header: HeaderScanner): void {
    if ((this.length + 1) * FIELDS > this.data.length) {
      const wider = new Int32Array(this.data.length * 2);
      wider.set(this.data);
      this.data = wider;
    }
    const d = this.data;
    const at = this.length++ * FIELDS;
    d[at + LINE_START] = lineStart;
    d[at + LINE_NUMBER] = lineNumber;
    d[at + REST_START] = header.restStart;
    d[at + YEAR] = header.year;
    d[at + MONTH] = header.month;
    d[at + DAY] = header.day;
    d[at + HOUR] = header.hour;
    d[at + MINUTE] = header.minute;
    d[at + SECOND] = header.second;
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

  load(h: number): this {
    const at = h * FIELDS;
    const d = this.data;
    this.year = d[at + YEAR];
    this.month = d[at + MONTH];
    this.day = d[at + DAY];
    this.hour = d[at + HOUR];
    this.minute = d[at + MINUTE];
    this.second = d[at + SECOND];
    return this;
  }
}
