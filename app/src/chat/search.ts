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

/**
 * The folded texts of one message list, in stored order, built once and possibly in slices so
 * that a long conversation never blocks the page while it is folded.
 */
export class SearchIndex {
  private readonly ids: Array<Message['id']> = [];
  private readonly folded: string[] = [];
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
          this.ids.push(messages[i].id);
          this.folded.push(foldText(text));
        }
      }
      this.next = end;
      if (shouldStop()) break;
    }
    return this.complete;
  }

  /** Ids of the messages whose folded text contains the folded query, in stored order. */
  hits(query: string): Array<Message['id']> {
    const needle = searchNeedle(query);
    if (needle === null) return [];
    this.foldSome(() => false);
    const found: Array<Message['id']> = [];
    const folded = this.folded;
    for (let i = 0; i < folded.length; i++) {
      if (folded[i].includes(needle)) found.push(this.ids[i]);
    }
    return found;
  }
}

/** Hit index after a step of +1 (next) or -1 (previous), wrapping around at both ends. */
export function stepHit(index: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return (index + step + count) % count;
}
