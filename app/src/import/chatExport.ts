// Parser for the plain text of a WhatsApp chat export (both layouts, Spanish and English).
import type { Message } from '../records';
import { headerMatcherFor, profileOfLines, timestampOf, type ExportProfile } from './exportHeader';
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

/**
 * Names seen before ": " on at least two header lines, by count (ties in order of first appearance).
 * A name seen once is left out on purpose: such lines are the notices the export attributes to someone.
 */
function countSenders(rests: readonly string[]): string[] {
  const counts = new Map<string, number>();
  for (const rest of rests) {
    const m = SENDER.exec(rest);
    if (m !== null) counts.set(m[1], (counts.get(m[1]) ?? 0) + 1);
  }
  return [...counts]
    .filter(([, count]) => count >= 2)
    .sort((x, y) => y[1] - x[1])
    .map(([name]) => name);
}

export function parseChat(text: string): ParseResult {
  const lines = splitLines(text);
  const strip = stripperFor(text);
  const profile = profileOfLines(lines);
  const matchHeader = headerMatcherFor(profile);

  // Each line is matched once; only what the records need is kept of the header lines.
  const headerLines: number[] = [];
  const stamps: string[] = [];
  const rests: string[] = [];
  for (let i = 0; i < lines.length; i++) {
    const header = matchHeader(strip(lines[i]));
    if (header === null) continue;
    headerLines.push(i);
    stamps.push(timestampOf(header));
    rests.push(header.rest);
  }

  const senders = countSenders(rests);
  // Longest first, so that a name which starts another, longer name never takes the longer one's lines.
  const longestFirst = [...senders].sort((x, y) => y.length - x.length);

  const messages: Message[] = [];
  for (let h = 0; h < headerLines.length; h++) {
    const start = headerLines[h];
    const end = h + 1 < headerLines.length ? headerLines[h + 1] : lines.length;

    let sender: string | null = null;
    let body = rests[h];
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
    messages.push(buildRecord({ id: h, ts: stamps[h], sender, body, raw }));
  }

  return {
    messages,
    participants: [...new Set(senders.map((name) => name.trimEnd()))],
    profile,
    unknownLineCount: headerLines.length === 0 ? lines.length : headerLines[0],
  };
}
