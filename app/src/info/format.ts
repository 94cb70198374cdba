// Numbers, dates and durations of the chat info, formatted for the interface language with the
// platform's Intl formatters. Dates are the conversation's own wall-clock dates: they are built
// and formatted in UTC so that no time zone moves them.
import type { Locale } from '../records';

const cache = new Map<string, Intl.NumberFormat | Intl.DateTimeFormat>();

function numberFormat(locale: Locale, options: Intl.NumberFormatOptions): Intl.NumberFormat {
  const key = `n${locale}${JSON.stringify(options)}`;
  let format = cache.get(key) as Intl.NumberFormat | undefined;
  if (!format) cache.set(key, (format = new Intl.NumberFormat(locale, options)));
  return format;
}

function dateFormat(locale: Locale, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `d${locale}${JSON.stringify(options)}`;
  let format = cache.get(key) as Intl.DateTimeFormat | undefined;
  if (!format) cache.set(key, (format = new Intl.DateTimeFormat(locale, { ...options, timeZone: 'UTC' })));
  return format;
}

/** The UTC moment whose date is the text's "YYYY-MM-DD" or "YYYY-MM" (day 1); null when it is none. */
function utcDate(text: string): Date | null {
  const year = Number(text.slice(0, 4));
  const month = Number(text.slice(5, 7));
  const day = text.length >= 10 ? Number(text.slice(8, 10)) : 1;
  if (!Number.isInteger(year) || !Number.isInteger(month) || !Number.isInteger(day) || month < 1 || month > 12) return null;
  const date = new Date(Date.UTC(year, month - 1, day));
  // Years below 100 would otherwise be taken as 19xx.
  date.setUTCFullYear(year);
  return date;
}

export function formatCount(value: number, locale: Locale): string {
  return numberFormat(locale, { maximumFractionDigits: 0 }).format(value);
}

export function formatShare(share: number, locale: Locale): string {
  return numberFormat(locale, { style: 'percent', maximumFractionDigits: 1 }).format(share);
}

/** A day key or timestamp as a medium date ("5 ene 2021", "Jan 5, 2021"); the text itself when it is no date. */
export function formatDay(day: string, locale: Locale): string {
  const date = utcDate(day);
  return date ? dateFormat(locale, { dateStyle: 'medium' }).format(date) : day;
}

/** "YYYY-MM" as month and year ("enero de 2021", "January 2021"). */
export function formatMonth(month: string, locale: Locale): string {
  const date = utcDate(month);
  return date ? dateFormat(locale, { month: 'long', year: 'numeric' }).format(date) : month;
}

/** The short name of a weekday, 0 being Monday. */
export function weekdayName(weekday: number, locale: Locale): string {
  // 1 January 2024 was a Monday.
  return dateFormat(locale, { weekday: 'short' }).format(new Date(Date.UTC(2024, 0, 1 + weekday)));
}

/** The long name of a weekday, 0 being Monday. */
export function weekdayLongName(weekday: number, locale: Locale): string {
  return dateFormat(locale, { weekday: 'long' }).format(new Date(Date.UTC(2024, 0, 1 + weekday)));
}

/** A reply time in the largest unit that keeps it readable: seconds, minutes or hours. */
export function formatReplyTime(seconds: number, locale: Locale): string {
  const [value, unit, digits] = seconds < 60 ? [seconds, 'second', 0] : seconds < 3600 ? [seconds / 60, 'minute', 0]
    : [seconds / 3600, 'hour', 1];
  return numberFormat(locale, { style: 'unit', unit, unitDisplay: 'short', maximumFractionDigits: digits }).format(value);
}

/** A file size in bytes, in the unit that suits it. */
export function formatSize(bytes: number, locale: Locale): string {
  const units = ['byte', 'kilobyte', 'megabyte', 'gigabyte'];
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit++;
  }
  return numberFormat(locale, { style: 'unit', unit: units[unit], unitDisplay: 'short', maximumFractionDigits: unit === 0 ? 0 : 1 })
    .format(value);
}
