// The parser finds headers, edited marks and attachment markers without running the full patterns over
// every position of a line. These tests hold each of those shortcuts to the full pattern itself: tables
// of shapes that make the difference, and many generated lines from an alphabet of the characters that
// matter to each pattern.
import { describe, expect, it } from 'vitest';
import { detectProfile, parseChat } from './chatExport';
import { isOmittedMediaLine } from './exportMarkers';
import { editedMarkIndex, inlineFileName, suffixFileName } from './exportRecord';
import { HEADER_SHAPES } from './exportHeaderShapes';
import { CandidateCounter, senderEnd } from './exportSenders';

const EDITED_MARK = /\s*<\s*(?:se editó este mensaje\.?|this message was edited)\s*>\s*$/i;
const INLINE_ATTACHMENT = /<\s*(?:adjunto|attached|attachment)\s*:\s*([^>]+?)\s*>/i;
const SUFFIX_ATTACHMENT = /^(.+?)\s*\((?:archivo adjunto|file attached)\)\s*$/i;
const OMITTED_MEDIA = /^<\s*(?:multimedia omitid[oa]|media omitted|[^>]*omitid[oa]|[^>]*omitted)\s*>$/i;
const DASH_HEADER =
  /^(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4}),?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(?:([ap])\.?\s?m\.?)?\s+-\s+/i;
const BRACKETED_HEADER =
  /^\[(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4}),?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(?:([ap])\.?\s?m\.?)?\]\s*/i;

const SENDER = /^(.{1,60}?): /;

const referenceEditedMark = (body: string) => EDITED_MARK.exec(body)?.index ?? -1;
const referenceInline = (line: string) => INLINE_ATTACHMENT.exec(line)?.[1].trim() ?? null;
const referenceSuffix = (line: string) => SUFFIX_ATTACHMENT.exec(line)?.[1].trim() ?? null;

/** A small deterministic generator, so that a failing line can be reproduced. */
function generator(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
  return (pieces: readonly string[], most: number) =>
    Array.from({ length: Math.floor(next() * most) }, () => pieces[Math.floor(next() * pieces.length)]).join('');
}

const LONG = ' '.repeat(3000);

describe('editedMarkIndex', () => {
  const table = [
    'hola <Se editó este mensaje.>',
    'hola<SE EDITÓ ESTE MENSAJE>',
    'x  < this message was edited >  ',
    'x\u202F<this message was edited>\n',
    '<this message was edited>',
    '<this message was edited> x',
    'a <b> <this message was edited>',
    'a <this message was edited> <b>',
    '<this message was edited',
    'no mark at all',
    'hola <' + LONG + 'x',
    'hola' + LONG + '<this message was edited>' + LONG,
    'hola <this message was edited>' + LONG + 'x',
  ];
  it.each(table.map((body) => [JSON.stringify(body).slice(0, 60), body]))('%s', (_, body) => {
    expect(editedMarkIndex(body)).toBe(referenceEditedMark(body));
  });

  it('agrees with the full pattern on generated bodies', () => {
    const make = generator(1);
    const pieces = ['<', '>', ' ', '\n', '\u00A0', 'x', '.', 'this message was edited', 'SE EDITÓ ESTE MENSAJE', 'se editó este mensaje.'];
    for (let i = 0; i < 3000; i++) {
      const body = make(pieces, 8);
      expect([body, editedMarkIndex(body)]).toStrictEqual([body, referenceEditedMark(body)]);
    }
  });
});

describe('inlineFileName', () => {
  const table = [
    '<adjunto: IMG-0001.jpg>',
    'mira <attached: 00000123-AUDIO.opus> esto',
    '<ATTACHMENT :  a b.pdf  >',
    '<adjunto:  >',
    '<adjunto:>',
    '<adjunto:><attached: b.png>',
    '<adjunto:> <attached:>',
    '< attached : x',
    '<adjunto: <attached: b.png>',
    '<other: x.jpg>',
    '<adjunto: a' + LONG + 'b>',
    '<adjunto:' + LONG + '>',
    '<adjunto: a' + LONG,
  ];
  it.each(table.map((line) => [JSON.stringify(line).slice(0, 60), line]))('%s', (_, line) => {
    expect(inlineFileName(line)).toBe(referenceInline(line));
  });

  it('agrees with the full pattern on generated lines', () => {
    const make = generator(2);
    const pieces = ['<', '>', ':', ' ', '\u3000', 'a', 'adjunto', 'ATTACHED', 'attachment', '<adjunto:', '<attached :'];
    for (let i = 0; i < 3000; i++) {
      const line = make(pieces, 8);
      expect([line, inlineFileName(line)]).toStrictEqual([line, referenceInline(line)]);
    }
  });
});

describe('suffixFileName', () => {
  const table = [
    'IMG-0001.jpg (file attached)',
    'a.pdf   (ARCHIVO ADJUNTO)',
    'name(file attached)',
    '(file attached)',
    'x (file attached) (file attached)',
    'a b  c.doc (archivo adjunto)',
    'x\r (file attached)',
    'a\u2028b (archivo adjunto)',
    '\u00A0(file attached)',
    'a (file attached) x',
    'x' + LONG + 'y (file attached)',
    'x' + LONG + '(file attached)',
  ];
  it.each(table.map((line) => [JSON.stringify(line).slice(0, 60), line]))('%s', (_, line) => {
    expect(suffixFileName(line)).toBe(referenceSuffix(line));
  });

  it('agrees with the full pattern on generated trimmed lines', () => {
    const make = generator(3);
    const pieces = ['a', ' ', '\u00A0', '\r', '\u2028', '(', ')', '(file attached)', '(ARCHIVO ADJUNTO)', 'file attached'];
    for (let i = 0; i < 3000; i++) {
      const line = make(pieces, 7).trim();
      expect([line, suffixFileName(line)]).toStrictEqual([line, referenceSuffix(line)]);
    }
  });
});

describe('isOmittedMediaLine', () => {
  // Lines that no language's own word stands for, so that only the Spanish and English forms decide.
  const table = [
    '<Multimedia omitido>',
    '<MEDIA OMITTED>',
    '<imagen omitida>',
    '<omitted>',
    '<x omitted \u00A0 >',
    '<omitida\r>',
    '< omitidx>',
    '<omittedx>',
    '<a > omitted>',
    '<omitted> >',
    '<omitted',
    'omitted>',
    '<>',
    '<ömitted>',
    '<\u0131mitted>',
    '<' + LONG + 'omitted' + LONG + '>',
  ];
  it.each(table.map((line) => [JSON.stringify(line).slice(0, 60), line]))('%s', (_, line) => {
    expect(isOmittedMediaLine(line)).toBe(OMITTED_MEDIA.test(line));
  });

  it('agrees with the full pattern on generated lines', () => {
    const make = generator(5);
    const pieces = ['<', '>', ' ', '\u00A0', '\r', 'x', 'o', 'OMITTED', 'omitted', 'Omitid', 'omitid', 'a', 'O', 'media '];
    for (let i = 0; i < 3000; i++) {
      const line = '<' + make(pieces, 6) + (i % 3 === 0 ? '' : '>');
      expect([line, isOmittedMediaLine(line)]).toStrictEqual([line, OMITTED_MEDIA.test(line)]);
    }
  });
});

describe('senders', () => {
  const referenceName = (rest: string) => SENDER.exec(rest)?.[1] ?? null;
  const nameAt = (rest: string) => {
    const end = senderEnd(rest, 0);
    return end < 0 ? null : rest.slice(0, end);
  };

  it('finds the same name before ": " as the sender pattern', () => {
    const table = ['Ana: hola', 'Ana María: a: b', ': x', 'a: ', 'a:', 'a:b: c', 'a\rb: x', 'a\u2028b: x', 'x'.repeat(60) + ': y', 'x'.repeat(61) + ': y'];
    for (const rest of table) expect([rest, nameAt(rest)]).toStrictEqual([rest, referenceName(rest)]);
    const make = generator(5);
    const pieces = ['a', ' ', ':', ': ', '\r', '\u2029', 'Ana', 'x'.repeat(20)];
    for (let i = 0; i < 3000; i++) {
      const rest = make(pieces, 10);
      expect([rest, nameAt(rest)]).toStrictEqual([rest, referenceName(rest)]);
    }
  });

  it('counts many interleaved names as a plain count would, ties in order of first appearance', () => {
    const make = generator(6);
    const names = Array.from({ length: 20 }, (_, i) => `name ${i % 10}${i >= 10 ? ' b' : ''}`);
    const text = Array.from({ length: 2000 }, (_, i) => make(names, 2) || names[i % names.length]).join('|');
    const counter = new CandidateCounter();
    const counts = new Map<string, number>();
    let at = 0;
    for (const name of text.split('|')) {
      counter.count(text, at, at + name.length);
      counts.set(name, (counts.get(name) ?? 0) + 1);
      at += name.length + 1;
    }
    const expected = [...counts].filter(([, n]) => n >= 2).sort((x, y) => y[1] - x[1]).map(([name]) => name);
    expect(counter.senders()).toStrictEqual(expected);
    expect(expected.length).toBe(20);
  });
  it('counts the name at a rest as finding its end and counting it would', () => {
    const make = generator(8);
    const pieces = ['Ana', 'Ana María', 'a', ' ', ':', ': ', '\r', 'x'];
    const rests = Array.from({ length: 2000 }, () => make(pieces, 6));
    const text = rests.join('\n');
    const byEnd = new CandidateCounter();
    const byRest = new CandidateCounter();
    let at = 0;
    for (const rest of rests) {
      const end = senderEnd(text, at);
      expect([rest, byRest.countAt(text, at)]).toStrictEqual([rest, end < 0 ? -1 : byEnd.count(text, at, end)]);
      at += rest.length + 1;
    }
    expect(byRest.senders()).toStrictEqual(byEnd.senders());
    expect(byRest.senders().length).toBeGreaterThan(3);
  });

  it("gives each header the longest sender its rest starts with, whether or not the line's own name is one", () => {
    const make = generator(7);
    const pieces = ['Ana', 'Ana María', 'Luis', ' ', ':', ': ', 'x'];
    // The header takes the white space after it, so a rest never starts with any.
    const rests = Array.from({ length: 600 }, () => make(pieces, 6).trimStart() || 'Ana: x');
    const counts = new Map<string, number>();
    for (const rest of rests) {
      const name = referenceName(rest);
      if (name !== null) counts.set(name, (counts.get(name) ?? 0) + 1);
    }
    const senders = [...counts].filter(([, n]) => n >= 2).sort((x, y) => y[1] - x[1]).map(([name]) => name);
    const longestFirst = [...senders].sort((x, y) => y.length - x.length);
    const expected = rests.map((rest) => {
      const name = longestFirst.find((s) => rest.startsWith(s + ':'));
      if (name === undefined) return [null, rest.trim()];
      const body = rest.slice(name.length + 1);
      return [name.trimEnd(), body.startsWith(' ') ? body.slice(1) : body];
    });
    const { messages } = parseChat(rests.map((rest) => `[1/2/21, 10:00] ${rest}`).join('\n'));
    const got = messages.map((m) => [m.sender, m.text ?? '']);
    expect(got).toStrictEqual(expected);
    expect(got.filter(([sender]) => sender === null).length).toBeGreaterThan(10);
  });
});

describe('header lines found in place', () => {
  const pad = (n: number) => String(n).padStart(2, '0');
  // What the header's own pattern gives for one line: the timestamp, or null when it is not a header.
  const stampOf = (matchHeader: ReturnType<typeof detectProfile>['matchHeader'], line: string) => {
    const h = matchHeader(line);
    return h === null ? null : `${h.year}-${pad(h.month)}-${pad(h.day)}T${pad(h.hour)}:${pad(h.minute)}:${pad(h.second)}`;
  };

  const dashLines = [
    '1/2/21, 10:00 - Ana: x',
    '1/2/21 10:00:59 - Ana: x',
    '13.2.2021, 9:05\u202Fp.\u202Fm. - Ana: x',
    '1-2-21,   12:30 A.M.  -  Ana: x',
    '1/2/21, 12:30 pm - Ana: x',
    '1/2/21, 12:30 a m - Ana: x',
    '1/2/21, 12:30 a  m - Ana: x',
    '1/2/21, 12:30 p.\u202F\u202Fm. - Ana: x',
    '1/2/21, 12:30 p.m - Ana: x',
    '1/2/21, 12:30pm. - Ana: x',
    '1/2/21, 12:30 a.. m - Ana: x',
    '1/2/21, 12:30 am-Ana: x',
    '1/2/21, 12:30 x - Ana: x',
    '1/2/21, 10:00 -',
    '1/2/21, 10:00 - ',
    '1/2/21, 10:00\r - Ana: x',
    '1/2/21, 10:00' + LONG + '- Ana: x',
    '1/2/21, 10:00' + LONG + 'x',
    '12345/2/21, 10:00 - Ana: x',
    '123/2/21, 10:00 - Ana: x',
    '1/2/21, 10:00 - Ana: x',
    '1/2/21, 10:001 - Ana: x',
  ];
  const bracketLines = [
    '[31/12/20, 23:59:07] Ana: x',
    '[31/12/20 11:59:07 PM]Ana: x',
    '[2020-12-31, 9:00 a. m.]   Ana: x',
    '[2020-12-31, 9:00 a.  m.] Ana: x',
    '[2020-12-31, 9:00 P M]Ana: x',
    '[2020-12-31, 9:00p.m.] Ana: x',
    '[2020-12-31, 9:00 A.M.]\u202F\tAna: x',
    '[2020-12-31, 9:00am ] Ana: x',
    '[2020-12-31, 9:00 x] Ana: x',
    '[31/12/20, 23:59' + LONG + ']',
    '[31/12/20, 23:59' + LONG + 'x]',
    '[31/12/20, 23:59 - Ana: x',
  ];

  it.each([
    ['dash', dashLines],
    ['bracketed', bracketLines],
  ])('%s layout: the same headers, timestamps and bodies as matching each line alone', (_, lines) => {
    // Each line twice and a continuation after each, so that the lines are headers or continuations
    // and every name counts as a sender.
    const text = lines.flatMap((line) => [line, line, 'more']).join('\n');
    const { matchHeader } = detectProfile(text);
    const headers = text.split('\n').flatMap((line) => {
      const h = matchHeader(line);
      return h === null ? [] : [{ ts: stampOf(matchHeader, line), raw: line }];
    });
    const messages = parseChat(text).messages;
    expect(messages.map((m) => m.ts)).toStrictEqual(headers.map((h) => h.ts));
    expect(messages.map((m) => m.raw!.split('\n')[0])).toStrictEqual(headers.map((h) => h.raw));
    expect(headers.length).toBeGreaterThan(lines.length);
  });

  // Generated lines around every part of the header: digit runs of each length, the three separators,
  // optional comma, white space (with "\r", which stays inside a line), seconds, and marks that are
  // whole, partial or followed by the wrong thing.
  const date = ['1', '12', '123', '2021', '12345', '/', '.', '-', ',', ' ', 'x'];
  const around = [',', ' ', '\u202F', '\t', '\r', '1'];
  const tail = [':', '00', '0', ' ', '\u202F', 'a', 'P', '.', 'm', 'M', '-', 'x'];
  it.each([
    ['dash', DASH_HEADER, 5, (d: string, t: string) => `${d}, 1${t} - Ana: x`, (rest: string) => `1/2/21, 10:00 - ${rest}`],
    ['bracketed', BRACKETED_HEADER, 6, (d: string, t: string) => `[${d}, 1${t}] Ana: x`, (rest: string) => `[1/2/21, 10:00] ${rest}`],
  ])('the %s layout accepts exactly what its pattern accepts, with the same groups and rest', (_, pattern, seed, line, canonical) => {
    const make = generator(seed);
    let accepted = 0;
    for (let i = 0; i < 4000; i++) {
      const d = i % 4 === 0 ? make(date, 7) : `1/2/21${make(around, 3)}`;
      const l = line(d, `${make(around, 2)}:00${make(tail, i % 3 === 0 ? 8 : 4)}`);
      const m = pattern.exec(l);
      const { messages } = parseChat(`${l}\n${l}`);
      // A line that the layout refuses may still be a header of another shape phones write.
      const elsewhere = HEADER_SHAPES.some((shape) => new RegExp('^' + shape.source, 'i').test(l));
      expect([l, messages.length]).toStrictEqual([l, m === null && !elsewhere ? 0 : 2]);
      if (m === null) continue;
      accepted++;
      const hour = Number(m[4]);
      const mark = m[7]?.toLowerCase();
      const h = mark === 'p' && hour < 12 ? hour + 12 : mark === 'a' && hour === 12 ? 0 : hour;
      const { matchHeader } = detectProfile(l);
      expect([l, matchHeader(l)!.hour, messages[0].ts]).toStrictEqual([l, h, stampOf(matchHeader, l)]);
      expect([l, messages[0].ts.split('T')[1]]).toStrictEqual([l, `${pad(h)}:${m[5]}:${m[6] ?? '00'}`]);
      // The same rest after a plain header gives the same record.
      const rest = l.slice(m[0].length);
      const { ts: _ts, raw, ...record } = messages[0];
      const { ts: _plainTs, raw: _plainRaw, ...plain } = parseChat(`${canonical(rest)}\n${canonical(rest)}`).messages[0];
      expect([l, raw, record]).toStrictEqual([l, l, plain]);
    }
    expect(accepted).toBeGreaterThan(100);
    expect(accepted).toBeLessThan(3700);
  });
});

describe('line breaks and direction marks', () => {
  const lines = ['title', '1/2/21, 10:00 - Ana: a', 'b\rc', '', '1/2/21, 10:01 - Ana: <adjunto: x.jpg>', 'cap', ''];

  it('reads "\\r\\n" exactly as "\\n", and a lone "\\r" stays in its line', () => {
    const lf = parseChat(lines.join('\n'));
    expect(parseChat(lines.join('\r\n'))).toStrictEqual(lf);
    expect(lf.messages[0].text).toBe('a\nb\rc\n');
    expect(lf.unknownLineCount).toBe(1);
  });

  it('gives the same records with marks, except that raw lines keep them', () => {
    const marked = lines.map((line) => (line === '' ? line : '\u200F' + line.replace(' ', ' \u202A')));
    const plain = parseChat(lines.join('\r\n'));
    const withMarks = parseChat(marked.join('\r\n'));
    expect(withMarks.messages.map(({ raw: _raw, ...rest }) => rest)).toStrictEqual(
      plain.messages.map(({ raw: _raw, ...rest }) => rest),
    );
    expect(withMarks.messages.map((m) => m.raw)).toStrictEqual([
      marked.slice(1, 4).join('\n'),
      marked.slice(4).join('\n'),
    ]);
    expect(withMarks.participants).toStrictEqual(plain.participants);
  });
});
