// The figures of a conversation's insights, in one pass over its messages: totals, per-sender
// figures, messages per month, activity by weekday and hour, and the most used emoji and words.
// Pure and free of the DOM, so it runs alike in a worker, in slices on the page and in tests.
import type { Message } from '../records';
import { ATTACHMENT, SYSTEM, type InsightColumns } from './insightColumns';
import { MomentTally, STAMP_LENGTH, type Streak } from './momentTally';
import { TextTally, type Ranked } from './textTally';

export type { Streak } from './momentTally';
export type { Ranked } from './textTally';

/** What the insights read of a message; a worker is sent only these fields. */
export type InsightMessage = Pick<Message, 'ts' | 'sender' | 'kind' | 'text'> & { attachment?: unknown };

export interface SenderInsight {
  name: string;
  messages: number;
  /** Share of all counted messages, from 0 to 1. */
  share: number;
  words: number;
  media: number;
  /** Median time this sender took to answer someone else, in seconds; null when never within 12 hours. */
  medianReplySeconds: number | null;
}

export interface MonthCount {
  /** "YYYY-MM". */
  month: string;
  count: number;
}

export interface Insights {
  /** Messages, system notices excluded. */
  messages: number;
  /** Messages that carry an attachment, left-out ones included: they were sent. */
  media: number;
  /** Days with at least one message. */
  days: number;
  firstDay: string | null;
  lastDay: string | null;
  longestStreak: Streak;
  /** Most messages first. */
  senders: SenderInsight[];
  /** Every calendar month from the first to the last, empty ones as 0. */
  months: MonthCount[];
  /** Messages by weekday (0 = Monday) and hour: index weekday × 24 + hour. */
  hours: number[];
  /** The ten most used emoji, each a whole grapheme. */
  emoji: Ranked[];
  /** The twenty most used words, folded, with their most telling spelling as `key`. */
  words: Ranked[];
}

export const TOP_EMOJI = 10;
export const TOP_WORDS = 20;

interface SenderTally {
  name: string;
  messages: number;
  words: number;
  media: number;
}

/** Adds messages one slice at a time and gives the figures of everything added so far. */
export class InsightTally {
  private messages = 0;
  private media = 0;
  /** Each sender's figures, by sender number. */
  private readonly senders: SenderTally[] = [];
  private readonly senderNumbers = new Map<string, number>();
  private lastName: string | null = null;
  private lastSender = -1;
  /** Sender numbers of the slices a worker is sent, by the numbers the page gave them. */
  private readonly columnSenders: number[] = [];
  private readonly moments = new MomentTally();
  private readonly texts = new TextTally();

  add(messages: readonly InsightMessage[]): void {
    for (const msg of messages) {
      if (msg.kind === 'system') continue;
      const text = msg.text ?? '';
      this.addMessage(msg.ts, 0, this.senderOf(msg.sender ?? ''), !!msg.attachment, text, 0, text.length);
    }
  }

  /** Adds a slice as a worker is sent it. */
  addColumns(columns: InsightColumns): void {
    const { ts, tsEnds, texts, textEnds, senders, flags } = columns;
    for (const name of columns.names) this.columnSenders.push(this.senderNumber(name));
    for (let i = 0; i < flags.length; i++) {
      if ((flags[i] & SYSTEM) === 0) {
        const stampStart = i === 0 ? 0 : tsEnds[i - 1];
        const textStart = i === 0 ? 0 : textEnds[i - 1] + 1;
        // A whole timestamp is read in place; one cut short alone, so that nothing of the next is read.
        const whole = tsEnds[i] - stampStart >= STAMP_LENGTH;
        this.addMessage(whole ? ts : ts.slice(stampStart, tsEnds[i]), whole ? stampStart : 0, this.columnSenders[senders[i]],
          (flags[i] & ATTACHMENT) !== 0, texts, textStart, textEnds[i]);
      }
    }
  }

  /** The number of the sender `name`; runs of messages from one sender are the rule, so it is looked up only when it changes. */
  private senderOf(name: string): number {
    if (name !== this.lastName) {
      this.lastName = name;
      this.lastSender = this.senderNumber(name);
    }
    return this.lastSender;
  }

  /** Adds a message sent at the timestamp starting at `at` of `ts`, whose text is `source` from `from` to `to`. */
  private addMessage(ts: string, at: number, sender: number, attachment: boolean, source: string, from: number, to: number): void {
    this.messages++;
    const tally = this.senders[sender];
    tally.messages++;
    if (attachment) {
      this.media++;
      tally.media++;
    }
    if (to > from) tally.words += this.texts.add(source, from, to);
    this.moments.add(ts, at, sender);
  }

  private senderNumber(name: string): number {
    let number = this.senderNumbers.get(name);
    if (number === undefined) {
      number = this.senders.length;
      this.senderNumbers.set(name, number);
      this.senders.push({ name, messages: 0, words: 0, media: 0 });
    }
    return number;
  }

  result(): Insights {
    const senders = this.senders
      .map((tally, number): SenderInsight => ({
        name: tally.name,
        messages: tally.messages,
        share: this.messages > 0 ? tally.messages / this.messages : 0,
        words: tally.words,
        media: tally.media,
        medianReplySeconds: this.moments.medianReply(number),
      }))
      .sort((a, b) => b.messages - a.messages || compareText(a.name, b.name));
    return {
      messages: this.messages,
      media: this.media,
      days: this.moments.days,
      firstDay: this.moments.firstDayKey,
      lastDay: this.moments.lastDayKey,
      longestStreak: this.moments.longestStreak(),
      senders,
      months: this.moments.monthSeries(),
      hours: this.moments.hourCounts(),
      emoji: this.texts.topEmoji(TOP_EMOJI),
      words: this.texts.topWords(TOP_WORDS),
    };
  }
}

/** Every figure of `messages` at once. */
export function computeInsights(messages: readonly InsightMessage[]): Insights {
  const tally = new InsightTally();
  tally.add(messages);
  return tally.result();
}

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}
