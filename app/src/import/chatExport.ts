// Parser for the plain text of a WhatsApp chat export (both layouts, Spanish and English).
import type { Message } from '../records';
import { detectShape, HeaderScanner, Timestamps, type ExportProfile } from './exportHeader';
import { HeaderTable } from './exportHeaderTable';
import { buildRecord, type RawLines } from './exportRecord';
import { CandidateCounter, senderAt } from './exportSenders';
import { firstCarriageReturnOrMark, hasDirectionMarks, indexOrEnd, senderName, splitLines, stripDirectionMarks } from './exportText';

export { detectProfile } from './exportHeader';
export type { DateOrder, ExportPlatform, ExportProfile, HeaderMatcher, ResolvedHeader } from './exportHeader';

export interface ParseResult {
  messages: Message[];
  participants: string[];
  profile: ExportProfile;
  unknownLineCount: number;
}

/**
 * The text the parser walks: the export's lines, stripped of direction marks, joined by "\n" alone, and
 * where the raw form of a run of lines is read. Without direction marks that is the text itself (with
 * "\r\n" turned into "\n"), read by offsets, and both bodies and raw forms are slices of it rather than
 * strings built line by line; with them, the export's own lines, read by line numbers.
 */
interface Source {
  text: string;
  raw: RawLines;
  rawByLine: boolean;
}

function sourceOf(text: string): Source {
  const first = firstCarriageReturnOrMark(text);
  const carriageReturn = first >= 0 && text.charCodeAt(first) === 0x0d;
  if (first < 0 || (carriageReturn && !hasDirectionMarks(text, first))) {
    const joined = carriageReturn && text.includes('\r\n', first) ? text.replaceAll('\r\n', '\n') : text;
    return { text: joined, raw: { slice: (start, end) => joined.slice(start, end) }, rawByLine: false };
  }
  const lines = splitLines(text);
  return {
    text: lines.map(stripDirectionMarks).join('\n'),
    raw: { slice: (first, end) => lines.slice(first, end).join('\n') },
    rawByLine: true,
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
  const { profile, shape } = detectShape(linesOf(text));
  const scanner = new HeaderScanner(profile, shape);

  // First pass: the header lines, and the names seen before ": " on them. A name seen once is left out on
  // purpose: such lines are the notices the export attributes to someone.
  const headers = new HeaderTable(text.length);
  const candidates = new CandidateCounter();
  const timestamps = new Timestamps(text.length);
  let lineCount = 0;
  for (let at = 0; ; lineCount++) {
    if (scanner.match(text, at)) {
      const rest = scanner.restStart;
      headers.add(at, lineCount, rest, timestamps.id(scanner), candidates.countAt(text, rest));
    }
    const next = text.indexOf('\n', at);
    if (next < 0) break;
    at = next + 1;
  }
  lineCount++;
  const senders = candidates.senders();
  // Longest first, so that a name which starts another, longer name never takes the longer one's lines.
  const longestFirst = [...senders].sort((x, y) => y.length - x.length);
  const trimmedNames = new Map(senders.map((name) => [name, senderName(name)]));
  const sendersById = candidates.sendersById();
  const trimmedById = sendersById.map((name) => (name === null ? null : trimmedNames.get(name)!));

  // Second pass: one record per header line with the lines that follow it, up to the next header.
  const stamps = timestamps.texts;
  const count = headers.length;
  const messages: Message[] = new Array(count);
  // The next "<" and "(" at or after a body's start (the text's length when there is none): found once
  // for the whole text rather than searched for in every body.
  let nextOpening = -1;
  let nextParen = -1;
  // The senders of at least one record that is not a notice. The iPhone attributes group events to the
  // group's own name, which then counts as a sender; it is still matched as one (the event's text is what
  // follows the name) but it is nobody who writes. Runs of one sender are entered once.
  const writers = new Set<string>();
  let lastWriter: string | null = null;
  for (let h = 0; h < count; h++) {
    const last = h + 1 === count;
    const end = last ? text.length : headers.lineStart(h + 1) - 1;
    const rest = headers.restStart(h);
    // When the line's own candidate is a sender it is the longest that fits: a longer sender would hold
    // the candidate's ": " itself, and no candidate does (a shorter start would have been taken instead).
    const candidate = headers.candidate(h);
    let name = candidate < 0 ? null : sendersById[candidate];
    let sender = name === null ? null : trimmedById[candidate];
    if (name === null) {
      name = senderAt(text, rest, longestFirst);
      sender = name === null ? null : trimmedNames.get(name)!;
    }
    let bodyStart = rest;
    if (name !== null) {
      const colon = rest + name.length;
      bodyStart = colon + (text.charCodeAt(colon + 1) === 0x20 ? 2 : 1);
    }
    if (nextOpening < bodyStart) nextOpening = indexOrEnd(text, '<', bodyStart);
    if (nextParen < bodyStart) nextParen = indexOrEnd(text, '(', bodyStart);
    const opening = nextOpening < end ? nextOpening - bodyStart : -1;
    const paren = nextParen < end ? nextParen - bodyStart : -1;
    const record = buildRecord(h, stamps[headers.stamp(h)], sender, text.slice(bodyStart, end), opening, paren);
    if (source.rawByLine) record.keepRaw(source.raw, headers.lineNumber(h), last ? lineCount : headers.lineNumber(h + 1));
    else record.keepRaw(source.raw, headers.lineStart(h), end);
    messages[h] = record;
    if (record.sender !== lastWriter && record.sender !== null) {
      lastWriter = record.sender;
      writers.add(lastWriter);
    }
  }

  return {
    messages,
    participants: [...new Set(senders.map((name) => trimmedNames.get(name)!))].filter((name) => writers.has(name)),
    profile,
    unknownLineCount: count === 0 ? lineCount : headers.lineNumber(0),
  };
}
