// Parser for the plain text of a WhatsApp chat export (both layouts, Spanish and English).
import type { Message } from '../records';
import { HeaderScanner, profileOfLines, timestampMaker, type ExportProfile } from './exportHeader';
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

/** Candidates counted at least twice, by count; equal counts keep the order of first appearance. */
function sendersByCount(counts: Map<string, number>): string[] {
  return [...counts]
    .filter(([, count]) => count >= 2)
    .sort((x, y) => y[1] - x[1])
    .map(([name]) => name);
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

export function parseChat(input: string): ParseResult {
  const source = sourceOf(input);
  const text = source.text;
  const profile = profileOfLines(linesOf(text));
  const scanner = new HeaderScanner(profile);
  const timestamp = timestampMaker();

  // First pass: where the header lines and their rests start, their timestamps, and the names seen before
  // ": " on them. A name seen once is left out on purpose: such lines are the notices the export
  // attributes to someone.
  const lineStarts: number[] = [];
  const lineNumbers: number[] = [];
  const restStarts: number[] = [];
  const stamps: string[] = [];
  const counts = new Map<string, number>();
  let lineCount = 0;
  for (let at = 0; ; lineCount++) {
    if (scanner.match(text, at)) {
      lineStarts.push(at);
      lineNumbers.push(lineCount);
      restStarts.push(scanner.restStart);
      stamps.push(timestamp(scanner));
      const end = senderEnd(text, scanner.restStart);
      if (end >= 0) {
        const name = text.slice(scanner.restStart, end);
        counts.set(name, (counts.get(name) ?? 0) + 1);
      }
    }
    const next = text.indexOf('\n', at);
    if (next < 0) break;
    at = next + 1;
  }
  lineCount++;
  const senders = sendersByCount(counts);
  // Longest first, so that a name which starts another, longer name never takes the longer one's lines.
  const longestFirst = [...senders].sort((x, y) => y.length - x.length);
  const trimmedNames = new Map(senders.map((name) => [name, name.trimEnd()]));

  // Second pass: one record per header line with the lines that follow it, up to the next header.
  const messages: Message[] = new Array(lineStarts.length);
  for (let h = 0; h < lineStarts.length; h++) {
    const last = h + 1 === lineStarts.length;
    const end = last ? text.length : lineStarts[h + 1] - 1;
    const rest = restStarts[h];
    let sender: string | null = null;
    let bodyStart = rest;
    for (const name of longestFirst) {
      if (text.startsWith(name, rest) && text.charCodeAt(rest + name.length) === 0x3a /* ":" */) {
        sender = trimmedNames.get(name)!;
        bodyStart = rest + name.length + (text.charCodeAt(rest + name.length + 1) === 0x20 ? 2 : 1);
        break;
      }
    }
    const raw = source.raw(lineNumbers[h], last ? lineCount : lineNumbers[h + 1], lineStarts[h], end);
    messages[h] = buildRecord(h, stamps[h], sender, text.slice(bodyStart, end), raw);
  }

  return {
    messages,
    participants: [...new Set(senders.map((name) => trimmedNames.get(name)!))],
    profile,
    unknownLineCount: lineNumbers.length === 0 ? lineCount : lineNumbers[0],
  };
}
