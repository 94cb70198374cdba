import { describe, expect, it } from 'vitest';
import { dayKey, isOnDay, isOwnMessage, kindOfFileName, timeOfDay } from './records';

describe('attachment kind by file name', () => {
  it.each([
    ['Photo.JPG', 'image'], ['a.heic', 'image'], ['s.webp', 'sticker'], ['PTT-1.opus', 'audio'],
    ['v.3gp', 'video'], ['card.vcf', 'vcard'], ['doc.PDF', 'document'], ['archive.tar.gz', 'unknown'],
    ['README', 'unknown'], ['', 'unknown'], ['pdf', 'document'], ['x.constructor', 'unknown'],
  ])('%s is %s', (name, kind) => expect(kindOfFileName(name)).toBe(kind));
});

describe('own side', () => {
  it.each([
    ['Ana', 'ana', true], ['  Ana ', 'ANA', true], [null, '', true], [null, 'Ana', false], ['Ana B', 'Ana', false],
  ] as const)('%s vs %s', (sender, me, own) => expect(isOwnMessage(sender, me)).toBe(own));
});

it('slices day key and time of day', () => {
  expect(dayKey('2021-03-04T17:05:09')).toBe('2021-03-04');
  expect(timeOfDay('2021-03-04T17:05:09')).toBe('17:05');
});

describe('same day without slicing', () => {
  it.each([
    ['2021-03-04T17:05:09', '2021-03-04'], ['2021-03-04T17:05:09', '2021-03-05'], ['2021-03-04', '2021-03-04'],
    ['2021-03', '2021-03'], ['2021-03-04T17:05:09', '2021-03'], ['2021-03', '2021-03-04'], ['', ''], ['x', ''],
  ])('%s on %s', (ts, day) => expect(isOnDay(ts, day)).toBe(dayKey(ts) === day));
});
