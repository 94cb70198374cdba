import { describe, expect, it } from 'vitest';
import { formatDuration, progressPercent, usableLength } from './duration';

describe('audio time', () => {
  it.each([
    [0, '0:00'], [5.9, '0:05'], [65, '1:05'], [75, '1:15'], [3700, '61:40'], [59.999, '0:59'],
    [-3, '0:00'], [Number.NaN, '0:00'], [Number.POSITIVE_INFINITY, '0:00'],
  ])('%d s is %s', (seconds, text) => expect(formatDuration(seconds)).toBe(text));
});

describe('audio progress', () => {
  it.each([
    [0, 75, 0], [37.5, 75, 50], [75, 75, 100], [10, 0, 0], [10, Number.NaN, 0], [10, Number.POSITIVE_INFINITY, 0],
    [2.4, 1.59, 100], [-1, 75, 0],
  ])('%d of %d is %d%%', (current, duration, pct) => expect(progressPercent(current, duration)).toBe(pct));
});

describe('usable engine lengths', () => {
  it.each([
    [3.2, 3.2], [0, null], [Number.NaN, null], [Number.POSITIVE_INFINITY, null], [-1, null], [null, null],
  ])('%s gives %s', (seconds, usable) => expect(usableLength(seconds)).toBe(usable));
});
