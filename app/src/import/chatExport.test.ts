import { describe, expect, it } from 'vitest';
import type { Attachment, Message } from '../records';
import { detectProfile, parseChat, type ExportProfile } from './chatExport';

type Expected = Omit<Message, 'raw'>;

interface Case {
  name: string;
  text: string;
  profile?: ExportProfile;
  participants?: string[];
  unknownLineCount?: number;
  messages: Expected[];
  raws?: string[];
}

const NNBSP = '\u202F';
const LRM = '\u200E';

const say = (id: number, ts: string, sender: string, text: string, extra: Partial<Message> = {}): Expected => ({
  id, ts, sender, kind: 'text', text, ...extra,
});
const notice = (id: number, ts: string, text?: string): Expected => ({
  id, ts, sender: null, kind: 'system', ...(text === undefined ? {} : { text }),
});
const media = (id: number, ts: string, sender: string, attachment: Attachment, caption?: string): Expected => ({
  id, ts, sender, kind: 'media', ...(caption === undefined ? {} : { text: caption }), attachment,
});
const file = (fileName: string, kind: Attachment['kind']): Attachment => ({ fileName, mediaKey: null, kind, omitted: false });
const OMITTED: Attachment = { fileName: '', mediaKey: null, kind: 'unknown', omitted: true };

const IOS_DMY: ExportProfile = { platform: 'ios', dateOrder: 'DMY' };
const ANDROID_DMY: ExportProfile = { platform: 'android', dateOrder: 'DMY' };
const T = '2020-12-31T23:59:07';
// Two bracketed lines by Friend so that Friend counts as a sender in the cases that need one.
const ios = (...bodies: string[]) => bodies.map((b) => `[31/12/20, 23:59:07] Friend: ${b}`).join('\n');

const CASES: Case[] = [
  {
    name: 'bracketed layout, day first, with seconds',
    text: '[31/12/20, 23:59:07] Friend: hi\n[01/01/21, 00:00:01] Friend: happy new year',
    profile: IOS_DMY,
    participants: ['Friend'],
    unknownLineCount: 0,
    messages: [say(0, T, 'Friend', 'hi'), say(1, '2021-01-01T00:00:01', 'Friend', 'happy new year')],
    raws: ['[31/12/20, 23:59:07] Friend: hi', '[01/01/21, 00:00:01] Friend: happy new year'],
  },
  {
    name: 'dash layout, month first (second number over 12), 12-hour clock',
    text: [
      '12/31/20, 11:59 PM - Friend: hi',
      `1/1/21, 12:30${NNBSP}a. m. - Friend: morning`,
      '1/1/21, 12:30 pm - Friend: noon',
      '1/1/21, 1:05 A.M. - Friend: late',
      '1/1/21, 9:00p.m. - Friend: evening',
      '1/1/21, 12:00 AM - Friend: midnight',
      '1/1/21, 7:00 - Friend: no mark',
    ].join('\n'),
    profile: { platform: 'android', dateOrder: 'MDY' },
    messages: [
      say(0, '2020-12-31T23:59:00', 'Friend', 'hi'),
      say(1, '2021-01-01T00:30:00', 'Friend', 'morning'),
      say(2, '2021-01-01T12:30:00', 'Friend', 'noon'),
      say(3, '2021-01-01T01:05:00', 'Friend', 'late'),
      say(4, '2021-01-01T21:00:00', 'Friend', 'evening'),
      say(5, '2021-01-01T00:00:00', 'Friend', 'midnight'),
      say(6, '2021-01-01T07:00:00', 'Friend', 'no mark'),
    ],
  },
  {
    name: 'bracketed layout in Spanish with the afternoon mark and seconds',
    text: `[3/4/21, 4:05:09${NNBSP}p. m.] Ana: hola\n[3/4/21, 4:06:00${NNBSP}p. m.] Ana: ¿qué tal?`,
    profile: IOS_DMY,
    messages: [say(0, '2021-04-03T16:05:09', 'Ana', 'hola'), say(1, '2021-04-03T16:06:00', 'Ana', '¿qué tal?')],
  },
  {
    name: 'both leading numbers at most 12 everywhere: day first',
    text: '03/04/21, 10:00 - Friend: a\n05/06/21, 11:00 - Friend: b',
    profile: ANDROID_DMY,
    messages: [say(0, '2021-04-03T10:00:00', 'Friend', 'a'), say(1, '2021-06-05T11:00:00', 'Friend', 'b')],
  },
  {
    name: 'first number over 12 decides day first even after undecided lines',
    text: '01/02/21, 10:00 - Friend: a\n13/02/21, 10:00 - Friend: b\n2/14/21, 10:00 - Friend: c',
    profile: ANDROID_DMY,
    messages: [
      say(0, '2021-02-01T10:00:00', 'Friend', 'a'),
      say(1, '2021-02-13T10:00:00', 'Friend', 'b'),
      say(2, '2021-14-02T10:00:00', 'Friend', 'c'),
    ],
  },
  {
    name: 'four-digit year first gives year-month-day; separators mix freely; the comma is optional',
    text: '2021-03-04, 10:00 - Friend: a\n2021.3/5 22:15:30 - Friend: b',
    profile: { platform: 'android', dateOrder: 'YMD' },
    messages: [say(0, '2021-03-04T10:00:00', 'Friend', 'a'), say(1, '2021-03-05T22:15:30', 'Friend', 'b')],
  },
  {
    name: 'four-digit year last; impossible values and years of other lengths pass through unchanged',
    text: '[31.12.2020, 25:61] Friend: a\n[31-13-2020, 10:00] Friend: b\n[123.12.999, 9:05] Friend: c',
    profile: IOS_DMY,
    messages: [
      say(0, '2020-12-31T25:61:00', 'Friend', 'a'),
      say(1, '2020-13-31T10:00:00', 'Friend', 'b'),
      say(2, '999-12-123T09:05:00', 'Friend', 'c'),
    ],
  },
  {
    name: 'a sender seen once is not a sender: the line is a notice with the name kept',
    text: ios('hi', 'there') + '\n[31/12/20, 23:59:07] Stranger: I joined\n[31/12/20, 23:59:07] Friend added you',
    participants: ['Friend'],
    messages: [
      say(0, T, 'Friend', 'hi'),
      say(1, T, 'Friend', 'there'),
      notice(2, T, 'Stranger: I joined'),
      notice(3, T, 'Friend added you'),
    ],
  },
  {
    name: 'a name that starts another name does not capture its lines',
    text: [
      '[1/2/21, 10:00] Ana: one',
      '[1/2/21, 10:01] Ana María: two',
      '[1/2/21, 10:02] Ana María: three',
      '[1/2/21, 10:03] Ana María: four',
      '[1/2/21, 10:04] Ana: five',
    ].join('\n'),
    participants: ['Ana María', 'Ana'],
    messages: [
      say(0, '2021-02-01T10:00:00', 'Ana', 'one'),
      say(1, '2021-02-01T10:01:00', 'Ana María', 'two'),
      say(2, '2021-02-01T10:02:00', 'Ana María', 'three'),
      say(3, '2021-02-01T10:03:00', 'Ana María', 'four'),
      say(4, '2021-02-01T10:04:00', 'Ana', 'five'),
    ],
  },
  {
    name: 'a more frequent name followed by a colon inside a longer name does not capture it',
    text: ['Ana: 1', 'Ana: 2', 'Ana: 3', 'Ana:B: 4', 'Ana:B: 5'].map((l) => `[1/2/21, 10:00] ${l}`).join('\n'),
    participants: ['Ana', 'Ana:B'],
    messages: ['1', '2', '3'].map((t, i) => say(i, '2021-02-01T10:00:00', 'Ana', t)).concat(
      ['4', '5'].map((t, i) => say(i + 3, '2021-02-01T10:00:00', 'Ana:B', t)),
    ),
  },
  {
    name: 'equal counts keep first appearance; names are right-trimmed; one space after the colon is dropped',
    text: ios('a') + '\n[31/12/20, 23:59:07] Bob : b\n[31/12/20, 23:59:07] Bob :   c\n' + ios('d'),
    participants: ['Friend', 'Bob'],
    messages: [say(0, T, 'Friend', 'a'), say(1, T, 'Bob', 'b'), say(2, T, 'Bob', '  c'), say(3, T, 'Friend', 'd')],
  },
  {
    name: "a group's name that the iPhone makes the sender of its events is matched as a sender but is no participant",
    text: [
      '[1/2/21, 10:00] Familia: Los mensajes y las llamadas están cifrados de extremo a extremo.',
      '[1/2/21, 10:01] Ana: hola',
      '[1/2/21, 10:02] Familia: Luis salió del grupo',
      '[1/2/21, 10:03] Ana: adiós',
      '[1/2/21, 10:04] Familia: Ana cambió el ícono de este grupo',
    ].join('\n'),
    participants: ['Ana'],
    messages: [
      notice(0, '2021-02-01T10:00:00', 'Los mensajes y las llamadas están cifrados de extremo a extremo.'),
      say(1, '2021-02-01T10:01:00', 'Ana', 'hola'),
      notice(2, '2021-02-01T10:02:00', 'Luis salió del grupo'),
      say(3, '2021-02-01T10:03:00', 'Ana', 'adiós'),
      notice(4, '2021-02-01T10:04:00', 'Ana cambió el ícono de este grupo'),
    ],
  },
  {
    name: 'a name longer than 60 code units is never a sender; 60 units (30 emoji) is',
    text: [
      `[1/2/21, 10:00] ${'😀'.repeat(30)}: a`,
      `[1/2/21, 10:00] ${'😀'.repeat(30)}: b`,
      `[1/2/21, 10:00] ${'x'.repeat(61)}: c`,
      `[1/2/21, 10:00] ${'x'.repeat(61)}: d`,
    ].join('\n'),
    participants: ['😀'.repeat(30)],
    messages: [
      say(0, '2021-02-01T10:00:00', '😀'.repeat(30), 'a'),
      say(1, '2021-02-01T10:00:00', '😀'.repeat(30), 'b'),
      notice(2, '2021-02-01T10:00:00', `${'x'.repeat(61)}: c`),
      notice(3, '2021-02-01T10:00:00', `${'x'.repeat(61)}: d`),
    ],
  },
  {
    name: 'a trailing line break ends a text with a line feed and is trimmed off a notice',
    text: ios('hi', 'bye') + '\n',
    messages: [say(0, T, 'Friend', 'hi'), say(1, T, 'Friend', 'bye\n')],
    raws: ['[31/12/20, 23:59:07] Friend: hi', '[31/12/20, 23:59:07] Friend: bye\n'],
  },
  {
    name: 'a trailing line break after a notice',
    text: ios('hi', 'bye') + '\n[31/12/20, 23:59:07] You changed the group name\r\n',
    messages: [say(0, T, 'Friend', 'hi'), say(1, T, 'Friend', 'bye'), notice(2, T, 'You changed the group name')],
  },
  {
    name: 'lines before the first header are only counted; blank lines after a header are text',
    text: 'Chat with Friend\n\n   \n' + ios('first\n\nsecond\n', 'x'),
    unknownLineCount: 3,
    messages: [say(0, T, 'Friend', 'first\n\nsecond\n'), say(1, T, 'Friend', 'x')],
  },
  {
    name: 'a line of the other layout inside a bracketed export is text',
    text: ios('look:') + '\n31/12/20, 10:00 - Friend: quoted\n' + ios('ok'),
    profile: IOS_DMY,
    messages: [say(0, T, 'Friend', 'look:\n31/12/20, 10:00 - Friend: quoted'), say(1, T, 'Friend', 'ok')],
  },
  {
    name: 'more dash headers than bracketed ones: the bracketed line is text',
    text: '[1/2/21, 10:00] Friend: odd\n1/2/21, 10:00 - Friend: a\n1/2/21, 10:01 - Friend: b',
    profile: ANDROID_DMY,
    unknownLineCount: 1,
    messages: [say(0, '2021-02-01T10:00:00', 'Friend', 'a'), say(1, '2021-02-01T10:01:00', 'Friend', 'b')],
  },
  {
    name: 'direction marks: a marked header still counts, text loses the marks, raw keeps them',
    text: `${LRM}[31/12/20, 23:59:07] Friend: ${LRM}hi\n\u202A[31/12/20, 23:59:07] Friend: x\u202C\n${LRM}more`,
    profile: IOS_DMY,
    messages: [say(0, T, 'Friend', 'hi'), say(1, T, 'Friend', 'x\nmore')],
    raws: [`${LRM}[31/12/20, 23:59:07] Friend: ${LRM}hi`, `\u202A[31/12/20, 23:59:07] Friend: x\u202C\n${LRM}more`],
  },
  {
    name: 'a lone carriage return stays inside its line',
    text: ios('a\rb', 'c'),
    messages: [say(0, T, 'Friend', 'a\rb'), say(1, T, 'Friend', 'c')],
  },
  {
    name: 'inline attachment markers, alone and with a caption on the next line',
    text: ios(
      `${LRM}<attached: 00000012-PHOTO-2021-01-01.jpg>\nnice`,
      '<adjunto: PTT-20210101-WA0001.opus>',
      'look < Attachment :  doc.pdf  > here\nsee it\n\n doc.pdf ',
    ),
    messages: [
      media(0, T, 'Friend', file('00000012-PHOTO-2021-01-01.jpg', 'image'), 'nice'),
      media(1, T, 'Friend', file('PTT-20210101-WA0001.opus', 'audio')),
      media(2, T, 'Friend', file('doc.pdf', 'document'), 'see it'),
    ],
  },
  {
    name: 'attachments by suffix, in Spanish and English, with and without caption',
    text: ios(
      'IMG-20210101-WA0001.jpg (file attached)\nIMG-20210101-WA0001.jpg',
      'VID-20210101-WA0002.mp4 (Archivo Adjunto)\n  mira esto  \notra línea',
      'STK-20210101-WA0003.webp(file attached)',
      'contact.vcf (file attached) extra',
    ),
    messages: [
      media(0, T, 'Friend', file('IMG-20210101-WA0001.jpg', 'image')),
      media(1, T, 'Friend', file('VID-20210101-WA0002.mp4', 'video'), 'mira esto\notra línea'),
      media(2, T, 'Friend', file('STK-20210101-WA0003.webp', 'sticker')),
      say(3, T, 'Friend', 'contact.vcf (file attached) extra'),
    ],
  },
  {
    name: 'left-out media keeps the other lines as caption; the first deciding line wins',
    text: ios(
      'before\n<Multimedia omitido>\n  after  ',
      '<Media omitted>',
      '< imagen omitida >',
      'x.jpg (file attached)\n<Media omitted>',
      'hello\n<sticker omitted>',
      '<omitted> tail',
    ),
    messages: [
      media(0, T, 'Friend', OMITTED, 'before\n  after'),
      media(1, T, 'Friend', OMITTED),
      // A placeholder that names its kind gives that kind.
      media(2, T, 'Friend', { ...OMITTED, kind: 'image' }),
      media(3, T, 'Friend', file('x.jpg', 'image'), '<Media omitted>'),
      media(4, T, 'Friend', { ...OMITTED, kind: 'sticker' }, 'hello'),
      say(5, T, 'Friend', '<omitted> tail'),
    ],
  },
  {
    name: 'unknown extension of an attachment',
    text: ios('<attached: notes.xyz>', 'README (file attached)'),
    messages: [
      media(0, T, 'Friend', file('notes.xyz', 'unknown')),
      media(1, T, 'Friend', file('README', 'unknown')),
    ],
  },
  {
    name: 'the edited mark in Spanish and English, any case, also on media and inside notices',
    text: ios(
      'hola  <Se editó este mensaje.>',
      'fine <THIS MESSAGE WAS EDITED>  ',
      'a < b\n<SE EDITÓ ESTE MENSAJE>',
      '<attached: a.jpg> <This message was edited>',
      'Messages are end-to-end encrypted. <This message was edited>',
      'not <this message was edited> at the end',
    ),
    messages: [
      say(0, T, 'Friend', 'hola', { edited: true }),
      say(1, T, 'Friend', 'fine', { edited: true }),
      say(2, T, 'Friend', 'a < b', { edited: true }),
      { ...media(3, T, 'Friend', file('a.jpg', 'image')), edited: true },
      notice(4, T, 'Messages are end-to-end encrypted.'),
      say(5, T, 'Friend', 'not <this message was edited> at the end'),
    ],
  },
  {
    name: 'notices attributed to a sender, in Spanish and English',
    text: ios(
      '  Los mensajes y las llamadas están CIFRADOS DE EXTREMO A EXTREMO.  ',
      'Your security code with Bob changed.',
      'Cambió tu código de seguridad con Ana.',
      'tell me: are calls end-to-end encrypted?',
    ),
    messages: [
      notice(0, T, 'Los mensajes y las llamadas están CIFRADOS DE EXTREMO A EXTREMO.'),
      notice(1, T, 'Your security code with Bob changed.'),
      notice(2, T, 'Cambió tu código de seguridad con Ana.'),
      notice(3, T, 'tell me: are calls end-to-end encrypted?'),
    ],
  },
  {
    name: 'a notice phrase counts only inside a body and on one line',
    text: [
      '[31/12/20, 23:59:07] end-to-end encrypted fan: hi',
      '[31/12/20, 23:59:07] end-to-end encrypted fan: (ok)',
      ios('split end-to-end\nencrypted', 'first line\nthen end-to-end encrypted', '(plain)'),
    ].join('\n'),
    messages: [
      say(0, T, 'end-to-end encrypted fan', 'hi'),
      say(1, T, 'end-to-end encrypted fan', '(ok)'),
      say(2, T, 'Friend', 'split end-to-end\nencrypted'),
      notice(3, T, 'first line\nthen end-to-end encrypted'),
      say(4, T, 'Friend', '(plain)'),
    ],
  },
  {
    name: 'an empty body: empty text for a sender, no text for a notice',
    text: ios('', 'x') + '\n[31/12/20, 23:59:07]    ',
    messages: [say(0, T, 'Friend', ''), say(1, T, 'Friend', 'x'), notice(2, T)],
  },
  {
    name: 'the empty text',
    text: '',
    profile: ANDROID_DMY,
    participants: [],
    unknownLineCount: 1,
    messages: [],
  },
  {
    name: 'a text without any header',
    text: 'just\nsome notes\n',
    profile: ANDROID_DMY,
    participants: [],
    unknownLineCount: 3,
    messages: [],
  },
];

describe('parseChat', () => {
  it.each(CASES)('$name', (c) => {
    const result = parseChat(c.text);
    // Compared field by field: the parser makes its records and attachments with constructors.
    expect(result.messages.map(({ raw: _raw, ...rest }) => structuredClone(rest))).toStrictEqual(c.messages);
    if (c.profile) expect(result.profile).toStrictEqual(c.profile);
    if (c.participants) expect(result.participants).toStrictEqual(c.participants);
    expect(result.unknownLineCount).toBe(c.unknownLineCount ?? 0);
    if (c.raws) expect(result.messages.map((m) => m.raw)).toStrictEqual(c.raws);
  });

  it('keeps raw lines joined with line feeds, marks and white space included', () => {
    const { messages } = parseChat(`${ios('a')}\r\n${LRM}  indented\r\n\r\n${ios('b')}`);
    expect(messages.map((m) => m.raw)).toStrictEqual([
      `[31/12/20, 23:59:07] Friend: a\n${LRM}  indented\n`,
      '[31/12/20, 23:59:07] Friend: b',
    ]);
    expect(messages[0].text).toBe('a\n  indented\n');
  });

  it("keeps a record's copies to its data: the raw lines are read from the parser's text only when asked for", () => {
    const { messages } = parseChat(`${ios('a')}\n${ios('POLL:\nq\nOPTION: x (1 vote)\nOPTION: y (0 votes)')}`);
    const poll = { question: 'q', options: [{ text: 'x', votes: 1 }, { text: 'y', votes: 0 }] };
    const copies = (m: Message) => [JSON.parse(JSON.stringify(m)), structuredClone(m), { ...m }];
    expect(copies(messages[0])).toStrictEqual(Array(3).fill({ id: 0, ts: T, sender: 'Friend', kind: 'text', text: 'a' }));
    expect(copies(messages[1])).toStrictEqual(Array(3).fill({ id: 1, ts: T, sender: 'Friend', kind: 'text', poll }));
    expect(messages[1].raw).toBe('[31/12/20, 23:59:07] Friend: POLL:\nq\nOPTION: x (1 vote)\nOPTION: y (0 votes)');
  });

  it('orders participants by count, most frequent first', () => {
    const text = ['Ana', 'Bob', 'Bob', 'Cy', 'Ana', 'Bob', 'Cy', 'Dee']
      .map((name) => `1/2/21, 10:00 - ${name}: x`)
      .join('\n');
    expect(parseChat(text).participants).toStrictEqual(['Bob', 'Ana', 'Cy']);
  });
});

describe('detectProfile', () => {
  it('looks only at the first 80 non-empty lines', () => {
    const undecided = Array.from({ length: 80 }, () => '\n01/02/21, 10:00 - Friend: x').join('\n');
    const deciding = '\n1/13/21, 10:00 - Friend: y';
    expect(detectProfile(undecided + deciding).profile).toStrictEqual(ANDROID_DMY);
    const shorter = Array.from({ length: 79 }, () => '01/02/21, 10:00 - Friend: x').join('\n');
    expect(detectProfile(shorter + deciding).profile).toStrictEqual({ platform: 'android', dateOrder: 'MDY' });
  });

  it('prefers the bracketed layout on a tie', () => {
    expect(detectProfile('[1/2/21, 10:00] A: x\n1/2/21, 10:00 - A: y').profile.platform).toBe('ios');
  });

  it('gives a matcher that strips marks and resolves the header, or null for other lines', () => {
    const { matchHeader } = detectProfile('[31/12/20, 11:59:07 PM] Friend: hi');
    expect(matchHeader(`${LRM}[31/12/20, 11:59:07 PM] Friend: ${LRM}hi`)).toStrictEqual({
      year: 2020, month: 12, day: 31, hour: 23, minute: 59, second: 7, rest: 'Friend: hi',
    });
    expect(matchHeader('31/12/20, 10:00 - Friend: hi')).toBeNull();
    expect(matchHeader(' [31/12/20, 10:00] Friend: hi')).toBeNull();
  });
});
