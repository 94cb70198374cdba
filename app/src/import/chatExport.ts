// Parser for the plain text of a WhatsApp chat export (both layouts, Spanish and English).
import type { Message } from '../records';
import { headerMatcherFor, headerPatternFor, profileOfLines, timestampMaker, type ExportProfile } from './exportHeader';
import { buildRecord } from './exportRecord';
import { splitLines, stripperFor } from './exportText';

export { detectProfile } from './exportHeader';
export type { DateOrder, ExportPlatform, ExportProfile, HeaderMatcher, ResolvedHeader } from './exportHeader';

export interface ParseResult {
  messages: Message[];
  participants: string[];
  profile: ExportProfile;
  unknownLineCount: number;
}

const SENDER = /^(.{1,60}?): /;

/** Candidates counted at least twice, by count; equal counts keep the order of first appearance. */
function sendersByCount(counts: Map<string, number>): string[] {
  return [...counts]
    .filter(([, count]) => count >= 2)
    .sort((x, y) => y[1] - x[1])
    .map(([name]) => name);
}

export function parseChat(text: string): ParseResult {
  const lines = splitLines(text);
  const strip = stripperFor(text);
  const profile = profileOfLines(lines);
  const pattern = headerPatternFor(profile);

  // First pass: which lines are headers, and the names seen before ": " on them. A name seen once is
  // left out on purpose: such lines are the notices the export attributes to someone.
  const headerLines: number[] = [];
  const counts = new Map<string, number>();
  for (let i = 0; i < lines.length; i++) {
    const stripped = strip(lines[i]);
    const header = pattern.exec(stripped);
    if (header === null) continue;
    headerLines.push(i);
    const sender = SENDER.exec(stripped.slice(header[0].length));
    if (sender !== null) counts.set(sender[1], (counts.get(sender[1]) ?? 0) + 1);
  }
  const senders = sendersByCount(counts);
  // Longest first, so that a name which starts another, longer name never takes the longer one's lines.
  const longestFirst = [...senders].sort((x, y) => y.length - x.length);

  // Second pass: one record per header line with the lines that follow it.
  const matchHeader = headerMatcherFor(profile);
  const timestamp = timestampMaker();
  const messages: Message[] = [];
  for (let h = 0; h < headerLines.length; h++) {
    const start = headerLines[h];
    const end = h + 1 < headerLines.length ? headerLines[h + 1] : lines.length;
    const header = matchHeader(strip(lines[start]))!;

    let sender: string | null = null;
    let body = header.rest;
    for (const name of longestFirst) {
      if (body.startsWith(name) && body.charCodeAt(name.length) === 0x3a /* ":" */) {
        sender = name.trimEnd();
        body = body.slice(body.charCodeAt(name.length + 1) === 0x20 ? name.length + 2 : name.length + 1);
        break;
      }
    }
    let raw = lines[start];
    for (let i = start + 1; i < end; i++) {
      body += '\n' + strip(lines[i]);
      raw += '\n' + lines[i];
    }
    messages.push(buildRecord({ id: h, ts: timestamp(header), sender, body, raw }));
  }

  return {
    messages,
    participants: [...new Set(senders.map((name) => name.trimEnd()))],
    profile,
    unknownLineCount: headerLines.length === 0 ? lines.length : headerLines[0],
  };
}
