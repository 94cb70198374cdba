// Parser for the plain text of a WhatsApp chat export (both layouts, Spanish and English).
import type { Message } from '../records';
import { headerMatcherFor, profileOfLines, timestampOf, type ExportProfile, type ResolvedHeader } from './exportHeader';
import { buildRecord } from './exportRecord';
import { splitLines, stripDirectionMarks } from './exportText';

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
function countSenders(headers: readonly (ResolvedHeader | null)[]): string[] {
  const counts = new Map<string, number>();
  for (const header of headers) {
    if (header === null) continue;
    const m = SENDER.exec(header.rest);
    if (m !== null) counts.set(m[1], (counts.get(m[1]) ?? 0) + 1);
  }
  return [...counts]
    .filter(([, count]) => count >= 2)
    .sort((x, y) => y[1] - x[1])
    .map(([name]) => name);
}

function splitSender(rest: string, longestFirst: readonly string[]): { sender: string | null; first: string } {
  for (const name of longestFirst) {
    if (rest.startsWith(name) && rest.charCodeAt(name.length) === 0x3a) {
      const after = rest.slice(name.length + 1);
      return { sender: name.trimEnd(), first: after.startsWith(' ') ? after.slice(1) : after };
    }
  }
  return { sender: null, first: rest };
}

export function parseChat(text: string): ParseResult {
  const lines = splitLines(text);
  const profile = profileOfLines(lines);
  const matchHeader = headerMatcherFor(profile);

  // Each line is stripped and matched once; both passes below read these results.
  const stripped = lines.map(stripDirectionMarks);
  const headers = stripped.map(matchHeader);

  const senders = countSenders(headers);
  // Longest first, so a first name alone never takes the lines of the same name with a surname.
  const longestFirst = [...senders].sort((x, y) => y.length - x.length);

  const messages: Message[] = [];
  let unknownLineCount = 0;
  let open: { ts: string; sender: string | null; bodyLines: string[]; rawLines: string[] } | null = null;
  const close = () => {
    if (open === null) return;
    messages.push(
      buildRecord({
        id: messages.length,
        ts: open.ts,
        sender: open.sender,
        body: open.bodyLines.join('\n'),
        raw: open.rawLines.join('\n'),
      }),
    );
  };

  for (let i = 0; i < lines.length; i++) {
    const header = headers[i];
    if (header !== null) {
      close();
      const { sender, first } = splitSender(header.rest, longestFirst);
      open = { ts: timestampOf(header), sender, bodyLines: [first], rawLines: [lines[i]] };
    } else if (open !== null) {
      open.bodyLines.push(stripped[i]);
      open.rawLines.push(lines[i]);
    } else {
      unknownLineCount++;
    }
  }
  close();

  return {
    messages,
    participants: [...new Set(senders.map((name) => name.trimEnd()))],
    profile,
    unknownLineCount,
  };
}
