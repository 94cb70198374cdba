import { describe, expect, it } from 'vitest';
import type { Message } from '../../records';
import { parseChat } from '../../import/chatExport';
import { historyRecord, joinHistories, minuteOf, sameMessage, type HistoryMessage } from './joinHistories';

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
    expect(new Set(joined.messages.map((m) => m.id)).size).toBe(joined.messages.length);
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
    expect(joined.messages).toEqual(history(first));
  });
});

describe('sameMessage and minuteOf', () => {
  const at = (ts: string, sender: string | null, more: Partial<Message>): Message => ({ id: 0, ts, sender, kind: 'text', ...more });
  it.each([
    ['the same text', at('t', 'Ana', { text: 'hola' }), at('t', 'Ana', { text: 'hola' }), true],
    ['another sender', at('t', 'Ana', { text: 'hola' }), at('t', 'Luis', { text: 'hola' }), false],
    ['a narrow no-break space for a space', at('t', 'Ana', { text: 'a las 6 p.\u202fm.' }), at('t', 'Ana', { text: 'a las 6 p. m.' }), true],
    ['other words', at('t', 'Ana', { text: 'hola' }), at('t', 'Ana', { text: 'hola!' }), false],
    ['a text and a photo without caption', at('t', 'Ana', { text: '' }), at('t', 'Ana', { kind: 'media', attachment: { fileName: 'a.jpg', mediaKey: null, kind: 'image', omitted: false } }), false],
    ['a left-out photo and the photo', at('t', 'Ana', { kind: 'media', attachment: { fileName: '', mediaKey: null, kind: 'unknown', omitted: true } }), at('t', 'Ana', { kind: 'media', attachment: { fileName: 'b.jpg', mediaKey: null, kind: 'image', omitted: false } }), true],
    ['two deleted messages in other languages', at('t', 'Ana', { deleted: true }), at('t', 'Ana', { deleted: true }), true],
    ['two polls with other questions', at('t', 'Ana', { poll: { question: '¿Cine?', options: [] } }), at('t', 'Ana', { poll: { question: '¿Cena?', options: [] } }), false],
    ['the same poll, its votes counted later', at('t', 'Ana', { poll: { question: '¿Cine?', options: [{ text: 'sí', votes: 1 }] } }), at('t', 'Ana', { poll: { question: '¿Cine?', options: [{ text: 'sí', votes: 2 }] } }), true],
    ['two places', at('t', 'Ana', { location: { lat: 1, lng: 2, url: 'u' } }), at('t', 'Ana', { location: { lat: 1, lng: 3, url: 'v' } }), false],
    ['a missed call and a call', at('t', 'Ana', { call: { media: 'voice', missed: true, group: false } }), at('t', 'Ana', { call: { media: 'voice', missed: false, group: false } }), false],
    ['a notice and a message of the same words', at('t', null, { kind: 'system', text: 'x' }), at('t', 'Ana', { text: 'x' }), false],
  ] as const)('%s: %s', (_name, a, b, same) => {
    expect(sameMessage(a, b)).toBe(same);
  });

  it('gives one number per minute, growing with time', () => {
    expect(minuteOf('2024-01-05T10:01:00')).toBe(minuteOf('2024-01-05T10:01:59'));
    expect(minuteOf('2024-01-05T10:01:59')).toBeLessThan(minuteOf('2024-01-05T10:02:00'));
    expect(minuteOf('2023-12-31T23:59:00')).toBeLessThan(minuteOf('2024-01-01T00:00:00'));
  });
});

describe('what the export shares with the history', () => {
  const base = history(android(['05/01/2024, 10:00 - Ana: hola', '05/01/2024, 10:01 - Luis: ok']));
  it('counts matched messages other than notices', () => {
    expect(joinHistories(base, android(['05/01/2024, 10:01 - Luis: ok', '05/01/2024, 10:09 - Luis: más']), 1, none).shared).toBe(1);
    expect(joinHistories(base, android(['06/01/2024, 10:01 - Luis: ok', '06/01/2024, 10:09 - Luis: ok']), 1, none).shared).toBe(0);
    const notices = history(android(['05/01/2024, 10:00 - Los mensajes están cifrados de extremo a extremo.']));
    expect(joinHistories(notices, android(['05/01/2024, 10:00 - Los mensajes están cifrados de extremo a extremo.']), 1, none)).toMatchObject({ matched: 1, shared: 0 });
  });
});
