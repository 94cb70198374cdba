// Dates as the chat shows them: long dates on day separators, short month names and the
// month index of the date sheet. Timestamps are only ever sliced as text.

import type { Locale, Message } from '../records';
import { dayKey } from '../records';

const MONTHS_EN = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
  'October', 'November', 'December'];
const MONTHS_ES = ['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto', 'septiembre',
  'octubre', 'noviembre', 'diciembre'];
const SHORT_EN = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const SHORT_ES = ['ene', 'feb', 'mar', 'abr', 'may', 'jun', 'jul', 'ago', 'sep', 'oct', 'nov', 'dic'];

function monthName(names: readonly string[], month: number): string {
  return Number.isInteger(month) && month >= 1 && month <= 12 ? names[month - 1] : '?';
}

function yearOf(ts: string): number {
  return Number(ts.slice(0, 4));
}

function monthOf(ts: string): number {
  return Number(ts.slice(5, 7));
}

/** "January 5, 2021" in English, "5 de enero de 2021" in every other locale. */
export function longDate(ts: string, locale: Locale): string {
  const year = yearOf(ts);
  const month = monthOf(ts);
  const day = Number(ts.slice(8, 10));
  return locale === 'en'
    ? `${monthName(MONTHS_EN, month)} ${day}, ${year}`
    : `${day} de ${monthName(MONTHS_ES, month)} de ${year}`;
}

/** "March 2021" in English, "marzo 2021" in every other locale. */
export function monthAndYear(ts: string, locale: Locale): string {
  return `${monthName(locale === 'en' ? MONTHS_EN : MONTHS_ES, monthOf(ts))} ${yearOf(ts)}`;
}

export function shortMonthName(month: number, locale: Locale): string {
  return monthName(locale === 'en' ? SHORT_EN : SHORT_ES, month);
}

export interface MonthEntry {
  month: number;
  /** Day key of the month's first message in stored order: the target separator's id suffix. */
  firstDay: string;
}

export interface YearEntry {
  year: number;
  months: MonthEntry[];
}

/** Years ascending, each with its months ascending; the first day seen for a month wins. */
export function buildDateIndex(messages: readonly Message[]): YearEntry[] {
  const years = new Map<number, Map<number, string>>();
  let previousDay = '';
  for (const msg of messages) {
    const day = dayKey(msg.ts);
    if (day === previousDay) continue;
    previousDay = day;
    const year = yearOf(msg.ts);
    let months = years.get(year);
    if (!months) {
      months = new Map();
      years.set(year, months);
    }
    const month = monthOf(msg.ts);
    if (!months.has(month)) months.set(month, day);
  }
  return [...years.entries()]
    .sort(([a], [b]) => a - b)
    .map(([year, months]) => ({
      year,
      months: [...months.entries()].sort(([a], [b]) => a - b).map(([month, firstDay]) => ({ month, firstDay })),
    }));
}

/** The day key a jump to the month "YYYY-MM" lands on, or null when the month has no message. */
export function firstDayOfMonth(index: readonly YearEntry[], month: string): string | null {
  const year = Number(month.slice(0, 4));
  const number = Number(month.slice(5, 7));
  return index.find((entry) => entry.year === year)?.months.find((entry) => entry.month === number)?.firstDay ?? null;
}

export interface DayGroup {
  /** Day key shared by every message of the group; a day that comes back later gets another group. */
  day: string;
  /** Timestamp of the group's first message, for its long date. */
  ts: string;
  messages: Message[];
}

/** Consecutive messages of the same day, in stored order; each group begins with a separator. */
export function groupByDay(messages: readonly Message[]): DayGroup[] {
  const groups: DayGroup[] = [];
  let current: DayGroup | null = null;
  for (const msg of messages) {
    const day = dayKey(msg.ts);
    if (!current || current.day !== day) {
      current = { day, ts: msg.ts, messages: [] };
      groups.push(current);
    }
    current.messages.push(msg);
  }
  return groups;
}

/** A month "YYYY-MM" as a chapter title: "June 2022" in English, "junio de 2022" in every other locale. */
export function monthTitle(month: string, locale: Locale): string {
  const number = Number(month.slice(5, 7));
  const year = Number(month.slice(0, 4));
  return locale === 'en' ? `${monthName(MONTHS_EN, number)} ${year}` : `${monthName(MONTHS_ES, number)} de ${year}`;
}
