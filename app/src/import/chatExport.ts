// Parser for the plain text of a WhatsApp chat export (both layouts, Spanish and English).
import type { Message } from '../records';
import { HeaderScanner, profileOfLines, timestampMaker, type DateTime, type ExportProfile } from './exportHeader';
import { buildRecord } from './exportRecord';
import { hasDirectionMarks, isLineTerminator, splitLines, stripDirectionMarks } from './exportText';

export { detectProfile } from './exportHeader';
export type { DateOrder, ExportPlatform, ExportProfile, HeaderMatcher, ResolvedHeader } from './exportHeader';

export interface ParseResult {
  messages: Message[];
  participants: string[];
  profile: ExportProfile;
  unknownLineCount: number;
}

// The sender pattern `^(.{1,60}?): ` takes at most 60 characters before ": ".
const LONGEST_SENDER = 60;

/**
 * Where the name of `^(.{1,60}?): ` at `from` ends (at its ":"), or -1: the shortest start of 1 to 60
 * characters, none of them a line terminator, that ": " follows.
 */
function senderEnd(text: string, from: number): number {
  for (let end = from + 1; end <= from + LONGEST_SENDER; end++) {
    const code = text.charCodeAt(end - 1);
    if (code !== code /* past the end */ || isLineTerminator(code)) return -1;
    if (text.charCodeAt(end) === 0x3a /* ":" */ && text.charCodeAt(end + 1) === 0x20) return end;
  }
  return -1;
}

interface Candidate {
  name: string;
  count: number;
}

// How many recently seen names are compared in place before a name is cut out of the text and looked up.
const RECENT_CANDIDATES = 8;

/**
 * Counts the names seen before ": " on header lines. Chats repeat a few names on most lines, so the
 * recent ones are compared in place, which saves making and hashing a string per line.
 */
class CandidateCounter {
  private readonly byName = new Map<string, Candidate>();
  private readonly recent: Candidate[] = [];
  private nextRecent = 0;

  count(text: string, start: number, end: number): void {
    const length = end - start;
    for (const candidate of this.recent) {
      if (candidate.name.length === length && text.startsWith(candidate.name, start)) {
        candidate.count++;
        return;
      }
    }
    const name = text.slice(start, end);
    let candidate = this.byName.get(name);
    if (candidate === undefined) {
      candidate = { name, count: 0 };
      this.byName.set(name, candidate);
    }
    candidate.count++;
    this.recent[this.nextRecent] = candidate;
    this.nextRecent = (this.nextRecent + 1) % RECENT_CANDIDATES;
  }

  /** Candidates counted at least twice, by count; equal counts keep the order of first appearance. */
  senders(): string[] {
    return [...this.byName.values()]
      .filter(({ count }) => count >= 2)
      .sort((x, y) => y.count - x.count)
      .map(({ name }) => name);
  }
}

/**
 * The text the parser walks: the export's lines, stripped of direction marks, joined by "\n" alone, and
 * the raw form of a run of lines. Without direction marks that is the text itself (with "\r\n" turned
 * into "\n"), and both bodies and raw forms are slices of it rather than strings built line by line.
 */
interface Source {
  text: string;
  raw(firstLine: number, endLine: number, start: number, end: number): string;
}

function sourceOf(text: string): Source {
  if (!hasDirectionMarks(text)) {
    const joined = text.includes('\r\n') ? text.replaceAll('\r\n', '\n') : text;
    return { text: joined, raw: (_first, _end, start, end) => joined.slice(start, end) };
  }
  const lines = splitLines(text);
  return {
    text: lines.map(stripDirectionMarks).join('\n'),
    raw: (first, end) => lines.slice(first, end).join('\n'),
  };
}

/** The lines of a "\n"-separated text one at a time, so that the profile reads only the ones it needs. */
function* linesOf(text: string): Generator<string> {
  let at = 0;
  for (let end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n', at)) {
    yield text.slice(at, end);
    at = end + 1;
  }
  yield text.slice(at);
}

/** Numbers kept per header line between the two passes, in a typed array so that they are not garbage. */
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

class HeaderTable implements DateTime {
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

/** The first sender, longest first, that the rest at `rest` starts with, followed directly by ":". */
function senderAt(text: string, rest: number, longestFirst: readonly string[]): string | null {
  for (const name of longestFirst) {
    if (text.charCodeAt(rest + name.length) === 0x3a /* ":" */ && text.startsWith(name, rest)) return name;
  }
  return null;
}

export function parseChat(input: string): ParseResult {
  const source = sourceOf(input);
  const text = source.text;
  const profile = profileOfLines(linesOf(text));
  const scanner = new HeaderScanner(profile);

  // First pass: the header lines, and the names seen before ": " on them. A name seen once is left out on
  // purpose: such lines are the notices the export attributes to someone.
  const headers = new HeaderTable();
  const candidates = new CandidateCounter();
  let lineCount = 0;
  for (let at = 0; ; lineCount++) {
    if (scanner.match(text, at)) {
      headers.add(at, lineCount, scanner);
      const end = senderEnd(text, scanner.restStart);
      if (end >= 0) candidates.count(text, scanner.restStart, end);
    }
    const next = text.indexOf('\n', at);
    if (next < 0) break;
    at = next + 1;
  }
  lineCount++;
  const senders = candidates.senders();
  // Longest first, so that a name which starts another, longer name never takes the longer one's lines.
  const longestFirst = [...senders].sort((x, y) => y.length - x.length);
  const trimmedNames = new Map(senders.map((name) => [name, name.trimEnd()]));

  // Second pass: one record per header line with the lines that follow it, up to the next header.
  const timestamp = timestampMaker();
  const count = headers.length;
  const messages: Message[] = new Array(count);
  for (let h = 0; h < count; h++) {
    const last = h + 1 === count;
    const end = last ? text.length : headers.lineStart(h + 1) - 1;
    const rest = headers.restStart(h);
    const name = senderAt(text, rest, longestFirst);
    let bodyStart = rest;
    if (name !== null) {
      const colon = rest + name.length;
      bodyStart = colon + (text.charCodeAt(colon + 1) === 0x20 ? 2 : 1);
    }
    const lineEnd = last ? lineCount : headers.lineNumber(h + 1);
    const raw = source.raw(headers.lineNumber(h), lineEnd, headers.lineStart(h), end);
    const sender = name === null ? null : trimmedNames.get(name)!;
    messages[h] = buildRecord(h, timestamp(headers.load(h)), sender, text.slice(bodyStart, end), raw);
  }

  return {
    messages,
    participants: [...new Set(senders.map((name) => trimmedNames.get(name)!))],
    profile,
    unknownLineCount: count === 0 ? lineCount : headers.lineNumber(0),
  };
}
