import { describe, expect, it } from 'vitest';
import type { Message } from '../records';
import { buildDateIndex, firstDayOfMonth, groupByDay, longDate, shortMonthName } from './dates';

const at = (id: number, ts: string): Message => ({ id, ts, sender: 'Ana', kind: 'text', text: 'x' });

describe('long date', () => {
  it.each([
    ['2021-01-05T10:00:00', 'en', 'January 5, 2021'],
    ['2021-01-05T10:00:00', 'es', '5 de enero de 2021'],
    ['2020-12-31T23:59:59', 'en', 'December 31, 2020'],
    ['2020-12-31T23:59:59', 'es', '31 de diciembre de 2020'],
    ['2019-09-10T00:00:00', 'es', '10 de septiembre de 2019'],
    ['2021-13-05T10:00:00', 'en', '? 5, 2021'],
    ['2021-00-05T10:00:00', 'es', '5 de ? de 2021'],
  ] as const)('%s in %s is %s', (ts, locale, text) => expect(longDate(ts, locale)).toBe(text));
});

describe('short month names', () => {
  it.each([
    [1, 'en', 'Jan'], [1, 'es', 'ene'], [8, 'es', 'ago'], [12, 'en', 'Dec'], [12, 'es', 'dic'],
    [0, 'es', '?'], [13, 'en', '?'],
  ] as const)('month %i in %s is %s', (month, locale, name) => expect(shortMonthName(month, locale)).toBe(name));
});

describe('date index', () => {
  it('lists years and months ascending with the first day seen in stored order', () => {
    const messages = [
      at(1, '2020-03-14T10:00:00'),
      at(2, '2020-03-02T10:00:00'),
      at(3, '2021-01-09T10:00:00'),
      at(4, '2020-12-24T10:00:00'),
      at(5, '2020-05-01T10:00:00'),
      at(6, '2020-05-01T11:00:00'),
      at(7, '2020-03-01T10:00:00'),
    ];
    expect(buildDateIndex(messages)).toEqual([
      { year: 2020, months: [
        { month: 3, firstDay: '2020-03-14' },
        { month: 5, firstDay: '2020-05-01' },
        { month: 12, firstDay: '2020-12-24' },
      ] },
      { year: 2021, months: [{ month: 1, firstDay: '2021-01-09' }] },
    ]);
  });

  it('is empty for an empty conversation', () => expect(buildDateIndex([])).toEqual([]));

  it('gives the day a month jump lands on, or none for a month without messages', () => {
    const index = buildDateIndex([at(1, '2020-03-14T10:00:00'), at(2, '2020-03-02T10:00:00'), at(3, '2021-01-09T10:00:00')]);
    expect([firstDayOfMonth(index, '2020-03'), firstDayOfMonth(index, '2021-01'), firstDayOfMonth(index, '2020-04')])
      .toEqual(['2020-03-14', '2021-01-09', null]);
  });
});

describe('day groups', () => {
  it('starts a group at each change of day and repeats a day that comes back', () => {
    const groups = groupByDay([
      at(1, '2021-01-05T10:00:00'), at(2, '2021-01-05T11:00:00'), at(3, '2021-01-06T09:00:00'),
      at(4, '2021-01-05T12:00:00'),
    ]);
    expect(groups.map((g) => [g.day, g.messages.map((m) => m.id)])).toEqual([
      ['2021-01-05', [1, 2]], ['2021-01-06', [3]], ['2021-01-05', [4]],
    ]);
  });
});
