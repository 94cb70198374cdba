// Conversation search: accent- and case-insensitive substring match over message texts.

import type { Message } from '../records';

/** Queries shorter than this (in UTF-16 code units, after trimming) find nothing and show no counter. */
export const MIN_QUERY_LENGTH = 2;

const DIACRITIC = /\p{Diacritic}/gu;

/** Canonical decomposition, diacritics dropped, lower-cased: "Ñandú" and "nandu" fold alike. */
export function foldText(text: string): string {
  return text.normalize('NFD').replace(DIACRITIC, '').toLowerCase();
}

/** The folded form of the trimmed query, or null when it is too short to search. */
export function searchNeedle(query: string): string | null {
  const needle = foldText(query.trim());
  return needle.length < MIN_QUERY_LENGTH ? null : needle;
}

/** True when the query is long enough for the bar to show its counter. */
export function showsCounter(query: string): boolean {
  return query.trim().length >= MIN_QUERY_LENGTH;
}

/** Stands between two folded texts in the joined index; a query holding it is looked up text by text. */
const SEPARATOR = '\uFFFF';

/**
 * The folded texts of one message list, in stored order, built once and possibly in slices so
 * that a long conversation never blocks the page while it is folded. Once complete, the texts
 * are held as one string, so a keystroke is a single scan rather than one call per message.
 */
export class SearchIndex {
  private readonly ids: Array<Message['id']> = [];
  /** Where each folded text starts in `joined`. */
  private readonly starts: number[] = [];
  private parts: string[] = [];
  private joined = '';
  /** Length `joined` will have once the texts folded so far are joined, with a separator after each. */
  private length = 0;
  private next = 0;

  constructor(private readonly messages: readonly Message[]) {}

  get complete(): boolean {
    return this.next >= this.messages.length;
  }

  /** Folds messages until `shouldStop` says so; returns true once everything is folded. */
  foldSome(shouldStop: () => boolean): boolean {
    const messages = this.messages;
    while (this.next < messages.length) {
      const end = Math.min(this.next + 500, messages.length);
      for (let i = this.next; i < end; i++) {
        const text = messages[i].text;
        if (text) {
          const folded = foldText(text);
          this.ids.push(messages[i].id);
          this.starts.push(this.length);
          this.parts.push(folded);
          this.length += folded.length + 1;
        }
      }
      this.next = end;
      if (this.complete) {
        this.joined = this.parts.join(SEPARATOR);
        this.parts = [];
        break;
      }
      if (shouldStop()) break;
    }
    return this.complete;
  }

  /** The folded text of the `i`th indexed message. */
  private foldedAt(i: number): string {
    const end = i + 1 < this.starts.length ? this.starts[i + 1] - 1 : this.joined.length;
    return this.joined.slice(this.starts[i], end);
  }

  /** Index of the text that holds position `at` of `joined`, searching from text `from` on. */
  private textAt(at: number, from: number): number {
    let low = from;
    let high = this.starts.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.starts[middle] <= at) low = middle;
      else high = middle - 1;
    }
    return low;
  }

  /** Ids of the messages whose folded text contains the folded query, in stored order. */
  hits(query: string): Array<Message['id']> {
    const needle = searchNeedle(query);
    if (needle === null) return [];
    this.foldSome(() => false);
    const found: Array<Message['id']> = [];
    if (needle.includes(SEPARATOR)) {
      for (let i = 0; i < this.ids.length; i++) if (this.foldedAt(i).includes(needle)) found.push(this.ids[i]);
      return found;
    }
    let text = 0;
    for (let at = this.joined.indexOf(needle); at >= 0; ) {
      text = this.textAt(at, text);
      found.push(this.ids[text]);
      if (++text >= this.starts.length) break;
      at = this.joined.indexOf(needle, this.starts[text]);
    }
    return found;
  }
}

/** Hit index after a step of +1 (next) or -1 (previous), wrapping around at both ends. */
export function stepHit(index: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return (index + step + count) % count;
}
