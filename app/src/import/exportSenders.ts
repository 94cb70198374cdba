// The senders of a chat export: the names seen before ": " on header lines, counted, and the sender a
// header line belongs to once the senders are known.
import { isLineTerminator } from './exportText';

// The sender pattern `^(.{1,60}?): ` takes at most 60 characters before ": ".
const LONGEST_SENDER = 60;

/**
 * Where the name of `^(.{1,60}?): ` at `from` ends (at its ":"), or -1: the shortest start of 1 to 60
 * characters, none of them a line terminator, that ": " follows.
 */
export function senderEnd(text: string, from: number): number {
  for (let end = from + 1; end <= from + LONGEST_SENDER; end++) {
    if (end > text.length || isLineTerminator(text.charCodeAt(end - 1))) return -1;
    if (text.charCodeAt(end) === 0x3a /* ":" */ && text.charCodeAt(end + 1) === 0x20) return end;
  }
  return -1;
}

interface Candidate {
  name: string;
  count: number;
  /** Its place in the order of first appearance. */
  id: number;
}

// A sender is a name seen on at least two header lines.
const isSender = ({ count }: Candidate) => count >= 2;

// How many recently seen names are compared in place before a name is cut out of the text and looked up.
const RECENT_CANDIDATES = 8;

/**
 * Counts the names seen before ": " on header lines. Chats repeat a few names on most lines, so the
 * recent ones are compared in place, which saves making and hashing a string per line.
 */
export class CandidateCounter {
  private readonly byName = new Map<string, Candidate>();
  private readonly recent: Candidate[] = [];
  private nextRecent = 0;

  /** Counts the name at [start, end) of the text and gives its id. */
  count(text: string, start: number, end: number): number {
    const length = end - start;
    for (const candidate of this.recent) {
      if (candidate.name.length === length && text.startsWith(candidate.name, start)) {
        candidate.count++;
        return candidate.id;
      }
    }
    const name = text.slice(start, end);
    let candidate = this.byName.get(name);
    if (candidate === undefined) {
      candidate = { name, count: 0, id: this.byName.size };
      this.byName.set(name, candidate);
    }
    candidate.count++;
    this.recent[this.nextRecent] = candidate;
    this.nextRecent = (this.nextRecent + 1) % RECENT_CANDIDATES;
    return candidate.id;
  }

  /**
   * Counts the name of `^(.{1,60}?): ` at `rest` and gives its id, or -1 when the line has none. A recent
   * name followed by ": " there is that name: it holds no ": " of its own, or a shorter one would have
   * been taken where it was first seen, so no shorter start ends before ": ".
   */
  countAt(text: string, rest: number): number {
    for (const candidate of this.recent) {
      const colon = rest + candidate.name.length;
      if (text.charCodeAt(colon) === 0x3a /* ":" */ && text.charCodeAt(colon + 1) === 0x20 && text.startsWith(candidate.name, rest)) {
        candidate.count++;
        return candidate.id;
      }
    }
    const end = senderEnd(text, rest);
    return end < 0 ? -1 : this.count(text, rest, end);
  }

  /** Candidates counted at least twice, by count; equal counts keep the order of first appearance. */
  senders(): string[] {
    return [...this.byName.values()]
      .filter(isSender)
      .sort((x, y) => y.count - x.count)
      .map(({ name }) => name);
  }

  /** By candidate id: the name when it is a sender, else null. */
  sendersById(): (string | null)[] {
    return [...this.byName.values()].map((candidate) => (isSender(candidate) ? candidate.name : null));
  }
}

/** The first sender, longest first, that the rest at `rest` starts with, followed directly by ":". */
export function senderAt(text: string, rest: number, longestFirst: readonly string[]): string | null {
  for (const name of longestFirst) {
    if (text.charCodeAt(rest + name.length) === 0x3a /* ":" */ && text.startsWith(name, rest)) return name;
  }
  return null;
}
