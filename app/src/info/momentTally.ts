// What the timestamps of a conversation tell: the days with messages, messages per month and per
// weekday and hour, and how long each sender took to answer. Timestamps are the messages' own
// wall-clock times ("YYYY-MM-DDTHH:MM:SS"), read digit by digit and never shifted. Messages of
// one day come in a run, so everything calendar-bound is worked out once per day, and each
// message only reads its digits and bumps counters.

import { grown } from '../growing';

/** Units of a whole timestamp. */
export const STAMP_LENGTH = 19;

/** Answers slower than this are not replies but new conversations. */
const REPLY_LIMIT_SECONDS = 12 * 3600;

const DAY_SECONDS = 86_400;
const MS_PER_DAY = 86_400_000;

export interface Streak {
  days: number;
  /** Day keys of the run's first and last day; null when there is no day at all. */
  from: string | null;
  to: string | null;
}

// The value of two or four decimal digits at `at`: -1 when one of them is not a digit, NaN when
// the text ends before them.
function twoDigits(text: string, at: number): number {
  const tens = text.charCodeAt(at) - 48;
  const units = text.charCodeAt(at + 1) - 48;
  if (tens < 0 || tens > 9 || units < 0 || units > 9) return -1;
  return tens * 10 + units;
}

function fourDigits(text: string, at: number): number {
  const high = twoDigits(text, at);
  const low = twoDigits(text, at + 2);
  return high < 0 || low < 0 ? -1 : high * 100 + low;
}

function dayKeyOf(dayNumber: number): string {
  return new Date(dayNumber * MS_PER_DAY).toISOString().slice(0, 10);
}

function monthKeyOf(monthIndex: number): string {
  const year = Math.floor(monthIndex / 12);
  return `${String(year).padStart(4, '0')}-${String((monthIndex % 12) + 1).padStart(2, '0')}`;
}

/** Reply times of one sender, in seconds, in a typed array that grows as needed. */
class ReplyTimes {
  private values = new Int32Array(64);
  private count = 0;

  push(seconds: number): void {
    if (this.count === this.values.length) this.values = grown(this.values);
    this.values[this.count++] = seconds;
  }

  median(): number | null {
    if (this.count === 0) return null;
    // Read in place: copying a long list out into an array for a library's median took as long as the sort.
    const sorted = this.values.subarray(0, this.count).sort();
    const middle = (this.count - 1) / 2;
    return (sorted[Math.floor(middle)] + sorted[Math.ceil(middle)]) / 2;
  }
}

export class MomentTally {
  private readonly dayNumbers = new Set<number>();
  private firstDay = Number.POSITIVE_INFINITY;
  private lastDay = Number.NEGATIVE_INFINITY;
  /** Messages per month, by year × 12 + month − 1, for every month but the one being counted. */
  private readonly months = new Map<number, number>();
  private month = -1;
  private monthCount = 0;
  private readonly hours = new Int32Array(7 * 24);
  /** Reply times by sender number. */
  private readonly replies: ReplyTimes[] = [];
  private previousSender = -1;
  private previousSeconds = 0;
  /** The last date read, as year × 10000 + month × 100 + day, and what it gave. */
  private date = -1;
  private dayNumber = Number.NaN;
  private dayStart = 0;
  private weekdayCell = 0;

  /**
   * Counts a message by the sender numbered `sender` (numbers from 0, one per name), sent at the
   * timestamp that starts at `at` of `ts`. Only its first 19 units are read, and nothing past the
   * end of `ts`: a timestamp that is cut short must come alone.
   */
  add(ts: string, at: number, sender: number): void {
    const year = fourDigits(ts, at);
    const month = twoDigits(ts, at + 5);
    const day = twoDigits(ts, at + 8);
    const date = year < 0 || month < 0 || day < 0 ? -1 : year * 10_000 + month * 100 + day;
    if (date !== this.date || date < 0) this.startDay(date, year, month, day);
    if (Number.isNaN(this.dayNumber)) return;
    this.monthCount++;
    const hour = twoDigits(ts, at + 11);
    const minute = twoDigits(ts, at + 14);
    const second = twoDigits(ts, at + 17);
    if (hour < 0 || hour > 23 || minute < 0 || second < 0) return;
    this.hours[this.weekdayCell + hour]++;
    const seconds = this.dayStart + hour * 3600 + minute * 60 + second;
    if (this.previousSender >= 0 && this.previousSender !== sender) {
      const gap = seconds - this.previousSeconds;
      if (gap >= 0 && gap <= REPLY_LIMIT_SECONDS) this.repliesOf(sender).push(gap);
    }
    this.previousSender = sender;
    this.previousSeconds = seconds;
  }

  private startDay(date: number, year: number, month: number, day: number): void {
    this.date = date;
    this.dayNumber = date < 0 || month < 1 || month > 12 || day < 1 || day > 31
      ? Number.NaN
      : Date.UTC(year, month - 1, day) / MS_PER_DAY;
    if (Number.isNaN(this.dayNumber)) return;
    this.dayNumbers.add(this.dayNumber);
    if (this.dayNumber < this.firstDay) this.firstDay = this.dayNumber;
    if (this.dayNumber > this.lastDay) this.lastDay = this.dayNumber;
    this.dayStart = this.dayNumber * DAY_SECONDS;
    // 1 January 1970 was a Thursday: weekday 3 counting from Monday.
    this.weekdayCell = ((((this.dayNumber + 3) % 7) + 7) % 7) * 24;
    const monthIndex = year * 12 + month - 1;
    if (monthIndex !== this.month) {
      this.closeMonth();
      this.month = monthIndex;
    }
  }

  private closeMonth(): void {
    if (this.monthCount > 0) this.months.set(this.month, (this.months.get(this.month) ?? 0) + this.monthCount);
    this.monthCount = 0;
  }

  private repliesOf(sender: number): ReplyTimes {
    while (this.replies.length <= sender) this.replies.push(new ReplyTimes());
    return this.replies[sender];
  }

  /** Median reply time of the sender numbered `sender`, in seconds; null when never within the limit. */
  medianReply(sender: number): number | null {
    return sender < this.replies.length ? this.replies[sender].median() : null;
  }

  get days(): number {
    return this.dayNumbers.size;
  }

  get firstDayKey(): string | null {
    return this.dayNumbers.size > 0 ? dayKeyOf(this.firstDay) : null;
  }

  get lastDayKey(): string | null {
    return this.dayNumbers.size > 0 ? dayKeyOf(this.lastDay) : null;
  }

  /** Messages by weekday (0 = Monday) and hour: index weekday × 24 + hour. */
  hourCounts(): number[] {
    return Array.from(this.hours);
  }

  /** Every calendar month from the first to the last, empty ones as 0. */
  monthSeries(): Array<{ month: string; count: number }> {
    const months = new Map(this.months);
    if (this.monthCount > 0) months.set(this.month, (months.get(this.month) ?? 0) + this.monthCount);
    if (months.size === 0) return [];
    let first = Number.POSITIVE_INFINITY;
    let last = Number.NEGATIVE_INFINITY;
    for (const index of months.keys()) {
      if (index < first) first = index;
      if (index > last) last = index;
    }
    const series = [];
    for (let index = first; index <= last; index++) series.push({ month: monthKeyOf(index), count: months.get(index) ?? 0 });
    return series;
  }

  longestStreak(): Streak {
    const days = [...this.dayNumbers].sort((a, b) => a - b);
    if (days.length === 0) return { days: 0, from: null, to: null };
    let bestStart = 0;
    let bestLength = 1;
    let start = 0;
    for (let i = 1; i <= days.length; i++) {
      if (i < days.length && days[i] === days[i - 1] + 1) continue;
      if (i - start > bestLength) {
        bestLength = i - start;
        bestStart = start;
      }
      start = i;
    }
    return { days: bestLength, from: dayKeyOf(days[bestStart]), to: dayKeyOf(days[bestStart + bestLength - 1]) };
  }
}
