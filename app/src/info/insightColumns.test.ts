import { expect, it } from 'vitest';
import { attachment, message } from '../chat/testMessages';
import { computeInsights } from './insights';
import { fromColumns, toColumns } from './insightColumns';

it('hands a worker what the insights read, and the figures come out the same', () => {
  const messages = [
    message('2024-01-01T10:00:00', 'Ana', { text: 'hola 😀', raw: '[1/1/24, 10:00:00] Ana: hola 😀' }),
    message('2024-01-01T10:01:00', null, { kind: 'system', text: 'Luis se unió' }),
    message('2024-01-02T09:00:00', 'Luis', { kind: 'media', attachment: attachment('', 'unknown', true) }),
  ];
  const columns = toColumns(messages, 1, 10);
  expect(columns.ts).toEqual(['2024-01-01T10:01:00', '2024-01-02T09:00:00']);
  expect(JSON.stringify(columns)).not.toContain('[1/1/24');
  const back = fromColumns(toColumns(messages, 0, messages.length));
  expect(computeInsights(back)).toEqual(computeInsights(messages));
});
