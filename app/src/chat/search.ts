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
/** Messages folded together as one string. */
const FOLD_CHUNK = 500;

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
      const end = Math.min(this.next + FOLD_CHUNK, messages.length);
      const texts: string[] = [];
      for (let i = this.next; i < end; i++) {
        const text = messages[i].text;
        if (text) {
          this.ids.push(messages[i].id);
          texts.push(text);
        }
      }
      this.addFolded(texts);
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

  /**
   * Folds a run of texts as one string: the separator is a character that folding leaves alone and
   * that no decomposition, diacritic or case rule reaches across, so the result is the folded texts
   * joined by it. A folded string per message would leave WebKit with hundreds of thousands of
   * short-lived strings at once. A run with a text that holds the separator itself is folded text by text.
   */
  private addFolded(texts: string[]): void {
    if (texts.length === 0) return;
    if (texts.some((text) => text.includes(SEPARATOR))) {
      for (const text of texts) this.addPart(foldText(text), [0]);
      return;
    }
    const folded = foldText(texts.join(SEPARATOR));
    const starts = [0];
    for (let at = folded.indexOf(SEPARATOR); at >= 0; at = folded.indexOf(SEPARATOR, at + 1)) starts.push(at + 1);
    this.addPart(folded, starts);
  }

  /** Adds a folded part, with where each of its texts starts in it. */
  private addPart(part: string, starts: number[]): void {
    for (const start of starts) this.starts.push(this.length + start);
    this.parts.push(part);
    this.length += part.length + 1;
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
