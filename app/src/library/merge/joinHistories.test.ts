import { describe, expect, it } from 'vitest';
import type { Message } from '../../records';
import { parseChat } from '../../import/chatExport';
import { historyRecord, joinHistories, matchKey, overlaps, type HistoryMessage } from './joinHistories';

const none = () => false;

function history(messages: Message[], source = 0): HistoryMessage[] {
  return messages.map((message) => historyRecord(message, source));
}

// The parser takes a name for a sender once it heads two lines: padding lines by both, dropped after parsing.
const PADDING = ['Ana', 'Ana', 'Luis', 'Luis'];
const parsed = (lines: string[], pad: (name: string) => string) =>
  parseChat([...lines, ...PADDING.map(pad)].join('\n')).messages.filter((m) => !m.ts.startsWith('2099'));
const android = (lines: string[]) => parsed(lines, (name) => `01/01/2099, 00:00 - ${name}: .`);
const iphone = (lines: string[]) => parsed(lines, (name) => `[1/1/2099, 00:00:00] ${name}: .`);

const texts = (messages: readonly HistoryMessage[]) => messages.map((m) => `${m.ts.slice(11, 16)} ${m.sender}: ${m.text ?? (m.attachment ? `[${m.attachment.fileName}]` : '')}`);

describe('joinHistories', () => {
  const first = android([
    '05/01/2024, 10:00 - Ana: hola',
    '05/01/2024, 10:01 - Luis: ok',
    '05/01/2024, 10:01 - Luis: ok',
    '05/01/2024, 10:02 - Ana: IMG-20240105-WA0001.jpg (file attached)',
    '05/01/2024, 10:03 - Ana: ¿vienes?',
  ]);

  // Each case: the later export, then what the joined history says, in order.
  const cases: { name: string; later: Message[]; expected: string[] }[] = [
    {
      name: 'a later Android export: the overlap once, the new messages after it',
      later: android([
        '05/01/2024, 10:01 - Luis: ok',
        '05/01/2024, 10:01 - Luis: ok',
        '05/01/2024, 10:02 - Ana: IMG-20240105-WA0001.jpg (file attached)',
        '05/01/2024, 10:03 - Ana: ¿vienes?',
        '05/01/2024, 10:04 - Luis: sí',
        '05/01/2024, 10:04 - Luis: sí',
      ]),
      expected: ['10:00 Ana: hola', '10:01 Luis: ok', '10:01 Luis: ok', '10:02 Ana: [IMG-20240105-WA0001.jpg]', '10:03 Ana: ¿vienes?', '10:04 Luis: sí', '10:04 Luis: sí'],
    },
    {
      name: 'an iPhone export of the same chat: seconds and other media names, still once',
      later: iphone([
        '[5/1/24, 10:00:12] Ana: hola',
        '[5/1/24, 10:01:40] Luis: ok',
        '[5/1/24, 10:01:55] Luis: ok',
        '[5/1/24, 10:02:03] Ana: <attached: 00000450-PHOTO-2024-01-05-10-02-03.jpg>',
        '[5/1/24, 10:03:30] Ana: ¿vienes?',
      ]),
      expected: ['10:00 Ana: hola', '10:01 Luis: ok', '10:01 Luis: ok', '10:02 Ana: [IMG-20240105-WA0001.jpg]', '10:03 Ana: ¿vienes?'],
    },
    {
      name: 'a third "ok" in that minute is a real repetition and stays',
      later: android(['05/01/2024, 10:01 - Luis: ok', '05/01/2024, 10:01 - Luis: ok', '05/01/2024, 10:01 - Luis: ok']),
      expected: ['10:00 Ana: hola', '10:01 Luis: ok', '10:01 Luis: ok', '10:01 Luis: ok', '10:02 Ana: [IMG-20240105-WA0001.jpg]', '10:03 Ana: ¿vienes?'],
    },
    {
      name: 'the same words from the other sender, or in another minute, are other messages',
      later: android(['05/01/2024, 10:00 - Luis: hola', '05/01/2024, 10:05 - Ana: hola', '05/01/2024, 10:05 - Luis: ok']),
      expected: ['10:00 Ana: hola', '10:00 Luis: hola', '10:01 Luis: ok', '10:01 Luis: ok', '10:02 Ana: [IMG-20240105-WA0001.jpg]', '10:03 Ana: ¿vienes?', '10:05 Ana: hola', '10:05 Luis: ok'],
    },
    {
      name: 'an earlier export goes before the history',
      later: android(['04/01/2024, 22:00 - Ana: buenas noches', '05/01/2024, 10:00 - Ana: hola', '05/01/2024, 10:01 - Luis: ok']),
      expected: ['22:00 Ana: buenas noches', '10:00 Ana: hola', '10:01 Luis: ok', '10:01 Luis: ok', '10:02 Ana: [IMG-20240105-WA0001.jpg]', '10:03 Ana: ¿vienes?'],
    },
    {
      name: 'white space and direction marks do not make a message new',
      later: android(['05/01/2024, 10:03 - Ana: \u200e¿vienes?  ']),
      expected: ['10:00 Ana: hola', '10:01 Luis: ok', '10:01 Luis: ok', '10:02 Ana: [IMG-20240105-WA0001.jpg]', '10:03 Ana: ¿vienes?'],
    },
    {
      name: 'a photo and a different caption in the same minute are another message',
      later: android(['05/01/2024, 10:02 - Ana: IMG-20240105-WA0001.jpg (file attached)', 'mira']),
      expected: ['10:00 Ana: hola', '10:01 Luis: ok', '10:01 Luis: ok', '10:02 Ana: [IMG-20240105-WA0001.jpg]', '10:02 Ana: mira', '10:03 Ana: ¿vienes?'],
    },
  ];

  it.each(cases)('$name', ({ later, expected }) => {
    const joined = joinHistories(history(first), later, 1, none);
    expect(texts(joined.messages)).toEqual(expected);
    expect(joined.messages.map((m) => m.id)).toEqual(joined.messages.map((_, i) => i));
    expect(joined.matched + joined.added).toBe(later.length);
  });

  it('remembers which export each message came from', () => {
    const later = android(['05/01/2024, 10:03 - Ana: ¿vienes?', '05/01/2024, 10:04 - Luis: sí']);
    const joined = joinHistories(history(first), later, 1, none);
    expect(joined.messages.map((m) => m.source)).toEqual([0, 0, 0, 0, 0, 1]);
    expect(joined.messages.some((m) => 'raw' in m)).toBe(false);
  });

  it('takes the photo from the export that holds its file', () => {
    const omitted = history(android(['05/01/2024, 10:02 - Ana: <Media omitted>']));
    const later = iphone(['[5/1/24, 10:02:03] Ana: <attached: 00000450-PHOTO-2024-01-05-10-02-03.jpg>']);
    const joined = joinHistories(omitted, later, 1, (source, name) => source === 1 && name.startsWith('00000450'));
    expect(joined.messages).toHaveLength(1);
    expect(joined.messages[0].attachment?.fileName).toBe('00000450-PHOTO-2024-01-05-10-02-03.jpg');
    expect(joined.messages[0].source).toBe(1);
    // A file the history already has stays where it is.
    const kept = joinHistories(history(first), later, 1, () => true);
    expect(kept.messages[3].attachment?.fileName).toBe('IMG-20240105-WA0001.jpg');
    expect(kept.messages[3].source).toBe(0);
  });

  it('joining an export to itself changes nothing', () => {
    const joined = joinHistories(history(first), first, 1, none);
    expect(joined.added).toBe(0);
    expect(joined.messages.map((m) => matchKey(m))).toEqual(history(first).map((m) => matchKey(m)));
  });
});

describe('overlaps', () => {
  const base = history(android(['05/01/2024, 10:00 - Ana: hola', '05/01/2024, 10:01 - Luis: ok']));
  it('needs a shared message that is not a notice', () => {
    expect(overlaps(base, android(['05/01/2024, 10:01 - Luis: ok', '05/01/2024, 10:09 - Luis: más']))).toBe(true);
    expect(overlaps(base, android(['06/01/2024, 10:01 - Luis: ok', '06/01/2024, 10:09 - Luis: ok']))).toBe(false);
  });
});
