import { expect, it } from 'vitest';
import { attachment, message } from '../chat/testMessages';
import { computeInsights, InsightTally } from './insights';
import { ColumnWriter } from './insightColumns';

it('hands a worker what the insights read, and the figures come out the same', () => {
  const messages = [
    message('2024-01-01T10:00:00', 'Ana', { text: 'hola 😀', raw: '[1/1/24, 10:00:00] Ana: hola 😀' }),
    message('2024-01-01T10:01:00', null, { kind: 'system', text: 'Luis se unió' }),
    message('2024-01-02T09:00:00', 'Luis', { kind: 'media', attachment: attachment('', 'unknown', true) }),
  ];
  const columns = new ColumnWriter().slice(messages, 1, 10);
  expect(columns.ts).toBe('2024-01-01T10:01:002024-01-02T09:00:00');
  expect(columns.names).toEqual(['Luis']);
  expect(JSON.stringify(columns)).not.toContain('[1/1/24');
  const tally = new InsightTally();
  tally.addColumns(new ColumnWriter().slice(messages, 0, messages.length));
  expect(tally.result()).toEqual(computeInsights(messages));
});

it('keeps each text to itself when texts travel one after another, in slices', () => {
  // A link at the end of a text must not take in the next one; a keycap mark opening a text does
  // not dress the digit that closed the one before; senders keep their numbers across slices.
  const messages = [
    message('2024-01-01T10:00:00', 'Ana', { text: 'mira https://example.com/a' }),
    message('2024-01-01T10:01:00', 'Luis', { text: 'canción 7' }),
    message('2024-01-01T10:02:00', 'Ana', { text: '\u20e3 canción' }),
    message('2024-01-01T10:03:00', null, { kind: 'system', text: 'Ana cambió el asunto' }),
    message('2024-01-01T10:04:00', 'Marta', { text: '' }),
    message('2024-01-01T10:05:00', 'Luis', { text: '😀' }),
    message('2024-01-01T10:06:00', 'Ana', { text: '👍🏽 vale' }),
  ];
  const writer = new ColumnWriter();
  const tally = new InsightTally();
  for (let at = 0; at < messages.length; at += 2) tally.addColumns(writer.slice(messages, at, at + 2));
  const insights = tally.result();
  expect(insights).toEqual(computeInsights(messages));
  expect(insights.words).toEqual([{ key: 'canción', count: 2 }, { key: 'mira', count: 1 }, { key: 'vale', count: 1 }]);
  expect(insights.senders.map((s) => [s.name, s.messages, s.words])).toEqual([['Ana', 3, 3], ['Luis', 2, 2], ['Marta', 1, 0]]);
});

it('reads a timestamp cut short without the one after it', () => {
  // Timestamps travel one after another: reading past the end of one would take the next one's digits.
  const messages = [
    message('2024-02-12T14:06:00', 'Ana', { text: 'hola' }),
    message('2024-02-12T14:10', 'Luis', { text: 'hola' }),
    message('2024-02-12T14:20:00', 'Ana', { text: 'hola' }),
  ];
  const tally = new InsightTally();
  tally.addColumns(new ColumnWriter().slice(messages, 0, messages.length));
  const insights = tally.result();
  expect(insights).toEqual(computeInsights(messages));
  expect(insights.senders.map((s) => s.medianReplySeconds)).toEqual([null, null]);
});
