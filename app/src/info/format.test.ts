import { describe, expect, it } from 'vitest';
import { formatDay, formatMonth, formatReplyTime, formatShare, formatSize, weekdayName } from './format';

describe('chat info formatting', () => {
  it.each([
    ['a day in Spanish', formatDay('2021-01-05', 'es'), '5 ene 2021'],
    ['a day in English', formatDay('2021-01-05', 'en'), 'Jan 5, 2021'],
    ['a month in Spanish', formatMonth('2021-03', 'es'), 'marzo de 2021'],
    ['a month in English', formatMonth('2021-03', 'en'), 'March 2021'],
    ['Monday first', weekdayName(0, 'en'), 'Mon'],
    ['Sunday last', weekdayName(6, 'es'), 'dom'],
    ['a share', formatShare(4 / 7, 'es'), '57,1 %'],
    ['seconds', formatReplyTime(42, 'en'), '42 sec'],
    ['minutes', formatReplyTime(3300, 'en'), '55 min'],
    ['hours', formatReplyTime(5400, 'en'), '1.5 hr'],
    ['kilobytes', formatSize(2048, 'en'), '2 kB'],
    ['not a date', formatDay('20xx', 'en'), '20xx'],
  ])('%s', (_what, actual, expected) => expect(actual.replace(/\s/g, ' ')).toBe(expected));
});
