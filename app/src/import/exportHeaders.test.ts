// Header shapes besides the two plain layouts. Each line is given twice with a second line after it, so
// that its sender counts; "real" shapes were found in real exports (peers' public test data and issue
// threads), the others are in a group of their own.
import { describe, expect, it } from 'vitest';
import { parseChat, type ExportProfile } from './chatExport';

type HeaderRow = [line: string, ts: string, sender: string, profile: ExportProfile];

const ANDROID = (dateOrder: ExportProfile['dateOrder']): ExportProfile => ({ platform: 'android', dateOrder });
const IOS = (dateOrder: ExportProfile['dateOrder']): ExportProfile => ({ platform: 'ios', dateOrder });
const RLM = '\u200F';
const NNBSP = '\u202F';
const NBSP = '\u00A0';

const REAL: HeaderRow[] = [
  ['26/09/2019 à 22:39 - XXX: Salut :)', '2019-09-26T22:39:00', 'XXX', ANDROID('DMY')],
  ['30/08/25 18.00 - Budi: halo', '2025-08-30T18:00:00', 'Budi', ANDROID('DMY')],
  ['[1.1.2019, 12.00.00] John Doe: Hello 😄', '2019-01-01T12:00:00', 'John Doe', IOS('DMY')],
  ['[14:56:01, 3/18/22] Ana: hola', '2022-03-18T14:56:01', 'Ana', IOS('MDY')],
  ['09/12/2012 17:03:48: Sender Name: Message', '2012-12-09T17:03:48', 'Sender Name', IOS('DMY')],
  ['3/24/14, 1:59:59 PM: Sender Name: Message', '2014-03-24T13:59:59', 'Sender Name', IOS('MDY')],
  // These two are of the plain layouts: they still read as before.
  ['2019-01-01 12:00 - John Doe: Hello', '2019-01-01T12:00:00', 'John Doe', ANDROID('YMD')],
  ['[23.09.2016 17:00:28] Maldamer: x', '2016-09-23T17:00:28', 'Maldamer', IOS('DMY')],
  // One chat exported from an iPhone in many languages and calendars.
  ['[3/19/2565 BE, 21:41:35] Somchai: hi', '2022-03-19T21:41:35', 'Somchai', IOS('MDY')],
  ['[3/19/R4, 21:41:35] Hanako: hi', '2022-03-19T21:41:35', 'Hanako', IOS('MDY')],
  ['[١٩/٣/٢٠٢٢، ٩:٤١:٣٥ م] Sara: مرحبا', '2022-03-19T21:41:35', 'Sara', IOS('DMY')],
  ['[19/3/2022، 21:41:35] Sara: مرحبا', '2022-03-19T21:41:35', 'Sara', IOS('DMY')],
  ['[3/19/22 21.41.35] Budi: halo', '2022-03-19T21:41:35', 'Budi', IOS('MDY')],
  ['[3/19/22 21:41:35] Petr: ahoj', '2022-03-19T21:41:35', 'Petr', IOS('MDY')],
  ['19.03.2022, 21:41 - Ivan: привет', '2022-03-19T21:41:00', 'Ivan', ANDROID('DMY')],
  // Pasted from users' exports in issue threads.
  ['[2024/10/31 15:50:46] 小明: 你好', '2024-10-31T15:50:46', '小明', IOS('YMD')],
  ['[05.08.23, 5:52:02 PM] Hana: hi', '2023-08-05T17:52:02', 'Hana', IOS('DMY')],
  ['28/3/2025, 9:29 p. m. - Lucía: hola', '2025-03-28T21:29:00', 'Lucía', ANDROID('DMY')],
  ['[28-11-18 18:43:20] Sanne: hoi', '2018-11-28T18:43:20', 'Sanne', IOS('DMY')],
  // A Dutch Android line shown in a project's notes: dashes and no comma.
  ['28-08-2020 11:17 - Sanne: hoi', '2020-08-28T11:17:00', 'Sanne', ANDROID('DMY')],
  // Peers' sample chats: a Catalan iPhone's (no comma), a Dutch iPhone's first exports (dashes, a colon after the time).
  ['[21/5/21 9:22:58] Jordi: bon dia', '2021-05-21T09:22:58', 'Jordi', IOS('DMY')],
  ['23-01-16 20:36:43: Sanne: hoi', '2016-01-23T20:36:43', 'Sanne', IOS('DMY')],
  // Written in the shape of a Finnish iPhone export's documented lines.
  ['[4.11.2021 klo 9.05.07] Aino Virtanen: Moi', '2021-11-04T09:05:07', 'Aino Virtanen', IOS('DMY')],
  // An iPhone in traditional Chinese (Hong Kong): no comma, the mark before the hour without a space.
  ['[12/3/2024 上午9:05:41] 阿明: 早晨', '2024-03-12T09:05:41', '阿明', IOS('DMY')],
  ['[28/5/2024 下午6:18:45] 阿明: 食咗飯未', '2024-05-28T18:18:45', '阿明', IOS('DMY')],
];

const GUESSED: HeaderRow[] = [
  ['13.2.2023 klo 9.15 - Aino: Moi', '2023-02-13T09:15:00', 'Aino', ANDROID('DMY')],
  [`${RLM}[١٣${RLM}/٢${RLM}/٢٠٢٣، ٩:١٥:٠٣${NNBSP}م] سارة: مرحبا`, '2023-02-13T21:15:03', 'سارة', IOS('DMY')],
  ['١٣/٢/٢٠٢٣، ١١:٠٥ ص - سارة: مرحبا', '2023-02-13T11:05:00', 'سارة', ANDROID('DMY')],
  ['۱۳/۲/۲۰۲۳، ۹:۱۵ م - Reza: salam', '2023-02-13T21:15:00', 'Reza', ANDROID('DMY')],
  [`13.02.23, 9:15${NNBSP}nachm. - Jonas: hallo`, '2023-02-13T21:15:00', 'Jonas', ANDROID('DMY')],
  [`[13.02.23, 12:05:00${NBSP}vorm.] Jonas: hallo`, '2023-02-13T00:05:00', 'Jonas', IOS('DMY')],
  ['2023/02/13 午後9:15 - 花子: こんにちは', '2023-02-13T21:15:00', '花子', ANDROID('YMD')],
  ['[2023/02/13 午前12:15:00] 花子: こんにちは', '2023-02-13T00:15:00', '花子', IOS('YMD')],
  ['2023. 2. 13. 오후 9:15 - 민수: 안녕', '2023-02-13T21:15:00', '민수', ANDROID('YMD')],
  ['2023/2/13 下午9:15 - 小明: 你好', '2023-02-13T21:15:00', '小明', ANDROID('YMD')],
  [`[13/02/2023, 9:15:03${NNBSP}in the afternoon] Ana: hi`, '2023-02-13T21:15:03', 'Ana', IOS('DMY')],
  ['[13/02/2023, 9:15:03 in the morning] Ana: hi', '2023-02-13T09:15:03', 'Ana', IOS('DMY')],
  ['[13/2/2565 21:05:53] สมชาย: สวัสดี', '2022-02-13T21:05:53', 'สมชาย', IOS('DMY')],
  ['13/2/2565 BE, 21:05 - สมชาย: สวัสดี', '2022-02-13T21:05:00', 'สมชาย', ANDROID('DMY')],
  ['[R4/02/13 21:05:53] 花子: こんにちは', '2022-02-13T21:05:53', '花子', IOS('YMD')],
  ['09:15, 13/02/2023 - Minh: chào', '2023-02-13T09:15:00', 'Minh', ANDROID('DMY')],
  ['13/02/2023 lúc 9:15 SA - Minh: chào', '2023-02-13T09:15:00', 'Minh', ANDROID('DMY')],
  ['13/02/2023 a las 21:15 - Ana: hola', '2023-02-13T21:15:00', 'Ana', ANDROID('DMY')],
  ['14/02/2023, 3:08 in the afternoon - Ana: hi', '2023-02-14T15:08:00', 'Ana', ANDROID('DMY')],
];

function check([line, ts, sender, profile]: HeaderRow) {
  const result = parseChat(`${line}\n${line}\nmore`);
  expect(result.profile).toEqual(profile);
  expect(result.messages.map((m) => [m.ts, m.sender])).toEqual([[ts, sender], [ts, sender]]);
  // The continuation line joins the second message.
  expect(result.messages[1].text?.endsWith('\nmore')).toBe(true);
}

describe('header shapes of real exports', () => {
  it.each(REAL)('%s', (...row) => check(row));
});

describe('header shapes not yet seen in a real export', () => {
  it.each(GUESSED)('%s', (...row) => check(row));
});

describe('which shape an export has', () => {
  it('keeps a plain-layout export plain although a body line has another shape', () => {
    const text = ['1/2/21, 10:00 - Ana: x', '1/2/21, 10:01 - Ana: y', '13/02/2023 à 09:15 - Léa: not a header here'].join('\n');
    const { messages, profile } = parseChat(text);
    expect(profile).toEqual(ANDROID('DMY'));
    expect(messages).toHaveLength(2);
    expect(messages[1].text).toBe('y\n13/02/2023 à 09:15 - Léa: not a header here');
  });

  it('finds the date order among the shape’s own lines', () => {
    const text = ['02/03/2023 à 09:15 - Léa: a', '02/13/2023 à 09:16 - Léa: b'].join('\n');
    expect(parseChat(text).messages.map((m) => m.ts)).toEqual(['2023-02-03T09:15:00', '2023-02-13T09:16:00']);
  });

  it('reads a text with no header of any shape as no messages', () => {
    expect(parseChat('shopping list\nmilk 12.00').messages).toEqual([]);
  });
});

describe('sender names', () => {
  it('drops the isolates around a right-to-left name and the tilde of a non-contact: one person, one name', () => {
    const text = [
      '[5.05.2017 18:07:53] ~\u202FDicle: Baba ıphone 7?',
      '[5.05.2017 18:08:11] ~\u202FDicle: evet',
      '[5.05.2017 18:08:16] \u2068سارة\u2069: مرحبا',
      '[5.05.2017 18:08:39] سارة: اهلا',
    ].join('\n');
    const { messages, participants } = parseChat(text);
    expect(messages.map((m) => m.sender)).toEqual(['Dicle', 'Dicle', 'سارة', 'سارة']);
    expect(participants).toEqual(['Dicle', 'سارة']);
    // The raw lines keep what the export wrote.
    expect(messages[2].raw).toBe('[5.05.2017 18:08:16] \u2068سارة\u2069: مرحبا');
  });

  it('gives a known sender the attachment lines that the Hong Kong iPhone writes without a space after the colon', () => {
    const text = [
      '[12/3/2024 上午9:05:41] 阿明: 早晨',
      '[12/3/2024 上午9:06:02] 阿明:<附件：00000031-PHOTO-2024-03-12-09-06-02.jpg>',
      '[12/3/2024 上午9:06:30] 阿明: 食咗飯未',
    ].join('\n');
    const [, photo] = parseChat(text).messages;
    expect([photo.sender, photo.kind, photo.attachment?.fileName]).toEqual(['阿明', 'media', '00000031-PHOTO-2024-03-12-09-06-02.jpg']);
  });

  it('keeps a name that is only a tilde', () => {
    expect(parseChat('[1/2/21, 10:00:00] ~: a\n[1/2/21, 10:00:01] ~: b').messages.map((m) => m.sender)).toEqual(['~', '~']);
  });
});
