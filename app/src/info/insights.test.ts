import { describe, expect, it } from 'vitest';
import type { Attachment, Message } from '../records';
import { computeInsights, InsightTally, type InsightMessage } from './insights';

const image: Attachment = { fileName: 'foto.jpg', mediaKey: null, kind: 'image', omitted: false };
const leftOut: Attachment = { fileName: '', mediaKey: null, kind: 'unknown', omitted: true };

let id = 0;
const text = (ts: string, sender: string, body: string): Message => ({ id: id++, ts, sender, kind: 'text', text: body });
const notice = (ts: string, body: string): Message => ({ id: id++, ts, sender: null, kind: 'system', text: body });
const media = (ts: string, sender: string, att: Attachment, caption?: string): Message =>
  ({ id: id++, ts, sender, kind: 'media', attachment: att, ...(caption ? { text: caption } : {}) });

// Worked out by hand below: a month boundary (31 Jan → 1 Feb), an empty March, a Sunday-night
// message (7 April 2024, 23:30), flags, skin tones and a family as single emoji, one word written
// three ways, a link whose words do not count, and a reply that comes after more than 12 hours.
const FIXTURE: Message[] = [
  text('2024-01-31T23:50:00', 'Ana', 'Hola Luis! 😀'), // Wednesday 23h
  text('2024-02-01T00:10:00', 'Luis', 'Hola, qué tal? 👍🏽👍🏽'), // Thursday 0h, Luis replies after 1200 s
  notice('2024-02-01T00:20:00', 'Ana cambió el asunto'),
  media('2024-02-01T00:30:00', 'Luis', image, 'Mira'), // Thursday 0h, same sender: no reply
  text('2024-04-07T23:30:00', 'Ana', '🇪🇸🇪🇸 ¡Canción! cancion CANCIÓN'), // Sunday 23h, gap over 12 h
  text('2024-04-08T01:00:00', 'Luis', '👨‍👩‍👧 familia https://example.com/cancion-larga'), // Monday 1h, 5400 s
  media('2024-04-08T02:00:00', 'Ana', leftOut), // Monday 2h, Ana replies after 3600 s
  text('2024-04-09T14:00:00', 'Ana', 'canción y the de'), // Tuesday 14h
];

const cell = (weekday: number, hour: number) => weekday * 24 + hour;

describe('insights of a hand-worked conversation', () => {
  const insights = computeInsights(FIXTURE);

  it.each([
    ['messages, system notices excluded', insights.messages, 7],
    ['media items, left-out ones included', insights.media, 2],
    ['days with messages', insights.days, 5],
    ['first day', insights.firstDay, '2024-01-31'],
    ['last day', insights.lastDay, '2024-04-09'],
    ['longest run of days', insights.longestStreak, { days: 3, from: '2024-04-07', to: '2024-04-09' }],
    ['months from first to last, March empty', insights.months,
      [{ month: '2024-01', count: 1 }, { month: '2024-02', count: 2 }, { month: '2024-03', count: 0 }, { month: '2024-04', count: 4 }]],
    ['emoji as whole graphemes, ties in text order', insights.emoji,
      [{ key: '🇪🇸', count: 2 }, { key: '👍🏽', count: 2 }, { key: '👨‍👩‍👧', count: 1 }, { key: '😀', count: 1 }]],
    ['words folded, little words and link words left out', insights.words,
      [{ key: 'canción', count: 4 }, { key: 'hola', count: 2 }, { key: 'familia', count: 1 }, { key: 'luis', count: 1 },
        { key: 'mira', count: 1 }, { key: 'tal', count: 1 }]],
  ])('%s', (_what, actual, expected) => expect(actual).toEqual(expected));

  it('gives one row per sender, most messages first, with replies within 12 hours only', () => {
    expect(insights.senders).toEqual([
      { name: 'Ana', messages: 4, share: 4 / 7, words: 9, media: 1, medianReplySeconds: 3600 },
      { name: 'Luis', messages: 3, share: 3 / 7, words: 5, media: 1, medianReplySeconds: 3300 },
    ]);
  });

  it('places each message by its own weekday (Monday first) and hour', () => {
    const expected = new Array(168).fill(0);
    expected[cell(2, 23)] = 1; // Wednesday 31 January
    expected[cell(3, 0)] = 2; // Thursday 1 February, twice
    expected[cell(6, 23)] = 1; // Sunday 7 April, late at night
    expected[cell(0, 1)] = 1;
    expected[cell(0, 2)] = 1;
    expected[cell(1, 14)] = 1;
    expect(insights.hours).toEqual(expected);
  });

  it('gives the same figures when the messages arrive in slices', () => {
    const tally = new InsightTally();
    for (let at = 0; at < FIXTURE.length; at += 3) tally.add(FIXTURE.slice(at, at + 3));
    expect(tally.result()).toEqual(insights);
  });
});

describe('insights of unusual conversations', () => {
  const numbers = (value: unknown): number[] =>
    typeof value === 'number' ? [value] : value && typeof value === 'object' ? Object.values(value).flatMap(numbers) : [];

  it.each<[string, InsightMessage[]]>([
    ['no messages', []],
    ['only system notices', [notice('2024-01-01T10:00:00', 'Se creó el grupo'), notice('2024-01-02T10:00:00', 'Ana salió')]],
    ['one participant', [text('2024-01-01T10:00:00', 'Ana', 'nota'), text('2024-01-01T10:05:00', 'Ana', 'otra')]],
    ['a malformed timestamp', [text('20xx-13-45T99:99:99', 'Ana', 'hola'), text('', 'Luis', 'hola')]],
    ['only emoji', [text('2024-01-01T10:00:00', 'Ana', '❤️❤️'), text('2024-01-01T10:01:00', 'Luis', '😂')]],
  ])('%s gives finite figures and no error', (_what, messages) => {
    const result = computeInsights(messages);
    expect(numbers(result).every(Number.isFinite)).toBe(true);
    expect(result.senders.every((s) => s.share >= 0 && s.share <= 1)).toBe(true);
  });

  it('has nothing to show for a conversation of notices only', () => {
    const result = computeInsights([notice('2024-01-01T10:00:00', 'Se creó el grupo')]);
    expect(result).toMatchObject({ messages: 0, days: 0, firstDay: null, lastDay: null, senders: [], months: [] });
    expect(result.longestStreak).toEqual({ days: 0, from: null, to: null });
  });

  it('places a message by its own timestamp after one cut short', () => {
    const result = computeInsights([text('2024-', 'Ana', 'a'), text('2024-02-12T14:06:00', 'Luis', 'b')]);
    expect(result).toMatchObject({ messages: 2, days: 1, firstDay: '2024-02-12', months: [{ month: '2024-02', count: 1 }] });
  });

  it('counts a single day as a run of one and a single month', () => {
    const result = computeInsights([text('2023-06-15T08:00:00', 'Ana', 'hola'), text('2023-06-15T21:00:00', 'Luis', 'adiós')]);
    expect(result.longestStreak).toEqual({ days: 1, from: '2023-06-15', to: '2023-06-15' });
    expect(result.months).toEqual([{ month: '2023-06', count: 2 }]);
    // Thirteen hours apart: not a reply.
    expect(result.senders.map((s) => s.medianReplySeconds)).toEqual([null, null]);
  });

  it('draws every month of a ten-year span', () => {
    const result = computeInsights([text('2010-01-05T08:00:00', 'Ana', 'a'), text('2020-01-05T08:00:00', 'Luis', 'b')]);
    expect(result.months).toHaveLength(121);
    expect(result.months[60]).toEqual({ month: '2015-01', count: 0 });
  });

  it('keeps names with emoji and right-to-left text as written', () => {
    const result = computeInsights([text('2024-01-01T10:00:00', 'María 🌸', 'hola'), text('2024-01-01T10:01:00', 'سارة', 'مرحبا')]);
    expect(result.senders.map((s) => s.name).sort()).toEqual(['María 🌸', 'سارة'].sort());
    expect(result.words.map((w) => w.key)).toContain('مرحبا');
  });

  it('counts an only-emoji message as no words and its emoji by grapheme', () => {
    const result = computeInsights([text('2024-01-01T10:00:00', 'Ana', '❤️❤️👩🏽‍💻 1️⃣')]);
    expect(result.senders[0].words).toBe(0);
    expect(result.words).toEqual([]);
    expect(result.emoji).toEqual([{ key: '❤️', count: 2 }, { key: '1️⃣', count: 1 }, { key: '👩🏽‍💻', count: 1 }]);
  });

  it.each([
    ['a keycap that opens the text', '1️⃣ primero #️⃣', [{ key: '#️⃣', count: 1 }, { key: '1️⃣', count: 1 }]],
    ['emoji before a broken surrogate pair at the end', '😀\ud83d', [{ key: '😀', count: 1 }]],
    ['emoji right after a broken surrogate pair', '\ud83d👍🏽', [{ key: '👍🏽', count: 1 }]],
  ])('counts the emoji of %s', (_what, body, expected) => {
    expect(computeInsights([text('2024-01-01T10:00:00', 'Ana', body)]).emoji).toEqual(expected);
  });

  it('counts a gap of exactly twelve hours as a reply and one second more as none', () => {
    const result = computeInsights([
      text('2024-01-01T00:00:00', 'Ana', 'a'), text('2024-01-01T12:00:00', 'Luis', 'b'),
      text('2024-01-02T00:00:01', 'Ana', 'c'),
    ]);
    expect(Object.fromEntries(result.senders.map((s) => [s.name, s.medianReplySeconds]))).toEqual({ Ana: null, Luis: 43_200 });
  });
});
