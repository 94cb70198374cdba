import { describe, expect, it } from 'vitest';
import { message } from '../chat/testMessages';
import { exporterOf, monthRange } from './importedChat';

describe('monthRange', () => {
  it.each([
    ['es', ['2021-03-04T10:00:00', '2023-01-02T09:00:00'], 'marzo 2021 – enero 2023'],
    ['en', ['2021-03-04T10:00:00', '2023-01-02T09:00:00'], 'March 2021 – January 2023'],
    ['es', ['2021-03-04T10:00:00', '2021-03-30T10:00:00'], 'marzo 2021'],
    // Stored order may go back in time; the range is the earliest and latest month.
    ['es', ['2022-05-01T10:00:00', '2020-11-01T10:00:00', '2021-01-01T10:00:00'], 'noviembre 2020 – mayo 2022'],
  ] as const)('in %s for %j is %s', (locale, stamps, range) => {
    expect(monthRange(stamps.map((ts) => message(ts, 'Ana')), locale)).toBe(range);
  });

  it('is none for an empty chat', () => {
    expect(monthRange([], 'es')).toBeUndefined();
  });
});

describe('exporterOf', () => {
  it.each([
    [['Ana', 'Luis'], ['WhatsApp Chat with Ana.txt'], 'Luis'],
    [['Ana', 'Luis'], ['_chat.txt', 'Chat de WhatsApp con luis.zip'], 'Ana'],
    [['Ana', 'Luis'], ['WhatsApp Chat with Luis/_chat.txt'], 'Ana'],
    [['Ana', 'Luis'], ['WhatsApp Chat with Pedro.txt'], undefined],
    [['Ana', 'Luis', 'Marta'], ['WhatsApp Chat with Ana.txt'], undefined],
    [['Ana', 'Luis'], ['_chat.txt', 'export.zip'], undefined],
  ])('for senders %j named %j is %s', (senders, names, exporter) => {
    expect(exporterOf(senders, names)).toBe(exporter);
  });
});
