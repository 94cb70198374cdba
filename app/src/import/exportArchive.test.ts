import { afterEach, describe, expect, it, vi } from 'vitest';
import { READ_FAILED, chooseChatFile, importExportFile, readExportArchive } from './exportArchive';
import { MAX_INFLATED_MEDIA } from './importMedia';
import { contentTypeOf } from './mediaTypes';
import { buildZip, rejectionOf, type TestEntry } from './testZip';
import { OVERSIZED_ENTRY } from './zipErrors';

const CHAT = [
  '[1/2/21, 10:00:00] Ana: <attached: 00000001-PHOTO-2021-02-01.jpg>',
  '[1/2/21, 10:01:00] Luis: IMG-2.jpg (file attached)',
  '[1/2/21, 10:02:00] Ana: <attached: IMG-3.jpg>',
  '[1/2/21, 10:03:00] Luis: <attached: lost.pdf>',
  '[1/2/21, 10:04:00] Ana: <Media omitted>',
  '[1/2/21, 10:05:00] Luis: ‎imagen omitida',
  '[1/2/21, 10:06:00] Luis: <Multimedia omitido>',
  '[1/2/21, 10:07:00] Ana: <attached: lost.pdf>',
].join('\n');

const entry = (name: string, data = 'x'): TestEntry => ({ name, data });

describe('readExportArchive', () => {
  it('reads an export: chat in a folder, media by base name, the report', async () => {
    const zip = buildZip([
      entry('export/'),
      { name: 'export/_chat.txt', data: CHAT, method: 8 },
      entry('export/media/00000001-PHOTO-2021-02-01.jpg', 'one'),
      entry('IMG-2.jpg', 'two'),
      entry('deep/er/IMG-3.jpg', 'three'),
    ]);
    const { parse, media, report } = await readExportArchive(zip);
    expect(parse.messages).toHaveLength(8);
    expect(parse.participants).toStrictEqual(['Ana', 'Luis']);
    // Three left out: the two Android lines and the iPhone's "imagen omitida".
    expect(report).toStrictEqual({ mediaFiles: 3, resolved: 3, missing: ['lost.pdf'], omitted: 3 });
    expect(['00000001-PHOTO-2021-02-01.jpg', 'IMG-2.jpg', 'IMG-3.jpg', '_chat.txt', 'export/', 'img-2.jpg'].map(media.has))
      .toStrictEqual([true, true, true, false, false, false]);
  });

  it('lets a later file with the same base name replace an earlier one', async () => {
    const created: Blob[] = [];
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: (b: Blob) => (created.push(b), `blob:${created.length}`) }));
    const chat = '[1/2/21, 10:00] A: <attached: x.png>';
    const { media } = await readExportArchive(buildZip([entry('_chat.txt', chat), entry('a/x.png', 'first'), entry('b/x.png', 'second')]));
    media.url('x.png');
    expect(await created[0].text()).toBe('second');
  });

  it('decodes the chat as UTF-8, dropping a byte-order mark and replacing malformed bytes', async () => {
    const bytes = new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode('1/2/21, 10:00 - A: x\n1/2/21, 10:00 - A: '), 0xff, 0x61]);
    const { parse } = await readExportArchive(buildZip([{ name: 'WhatsApp Chat with A.txt', data: bytes, method: 8 }]));
    expect(parse.unknownLineCount).toBe(0);
    expect(parse.messages.map((m) => m.text)).toStrictEqual(['x', '\uFFFDa']);
  });

  it('reports attachment names written in UTF-8 as missing when the archive names are not flagged UTF-8', async () => {
    const utf8Bytes = new TextEncoder().encode('fotoñ.jpg');
    const chat = '[1/2/21, 10:00] A: <attached: fotoñ.jpg>\n[1/2/21, 10:00] A: hi';
    const { report } = await readExportArchive(buildZip([entry('_chat.txt', chat), { name: utf8Bytes, data: 'jpg' }]));
    expect(report).toStrictEqual({ mediaFiles: 1, resolved: 0, missing: ['fotoñ.jpg'], omitted: 0 });
  });

  it.each([
    ['not a ZIP', new TextEncoder().encode('hello'), 'invalid zip data'],
    ['no text file', buildZip([entry('photo.jpg')]), 'No se encontró el archivo de chat (.txt) dentro del .zip.'],
    ['a photo that claims more than the page would inflate', buildZip([entry('_chat.txt', 'x'), { name: 'a.jpg', data: 'x', method: 8, declaredSize: MAX_INFLATED_MEDIA + 1 }]), OVERSIZED_ENTRY],
    ['a chat text that inflates past its declared size', buildZip([{ name: '_chat.txt', data: 'hola '.repeat(100), method: 8, declaredSize: 10 }]), OVERSIZED_ENTRY],
  ])('fails on %s', async (_, zip, message) => {
    expect(await rejectionOf(() => readExportArchive(zip))).toBe(message);
  });

  it.each([
    [entry('export/notes.txt', '\n  shopping list  \nmilk'), 'No se encontraron mensajes en el archivo de chat «notes.txt». Su primera línea es: «shopping list»'],
    [entry('_chat.txt', ''), 'No se encontraron mensajes en el archivo de chat «_chat.txt»: está vacío.'],
    [entry('_chat.txt', 'x'.repeat(200)), `No se encontraron mensajes en el archivo de chat «_chat.txt». Su primera línea es: «${'x'.repeat(120)}…»`],
  ])('fails when no message can be read, naming the chat file and its first line (%#)', async (chat, message) => {
    expect(await rejectionOf(() => readExportArchive(buildZip([chat])))).toBe(message);
  });
});

describe('importExportFile', () => {
  it('reads a chosen file in place and adds its name', async () => {
    const file = new File([buildZip([{ name: '_chat.txt', data: CHAT, method: 8 }, entry('IMG-2.jpg')]) as BlobPart], 'WhatsApp Chat - A.zip');
    const { parse, report, names } = await importExportFile(file);
    expect([parse.messages.length, report.resolved, names]).toStrictEqual([8, 1, ['_chat.txt', 'WhatsApp Chat - A.zip']]);
  });

  it('says in Spanish that the file could not be read when the browser cannot read it', async () => {
    // A file moved or removed after it was chosen.
    const unreadable = {
      size: 1000,
      slice: () => ({ arrayBuffer: () => Promise.reject(new DOMException('The requested file could not be read', 'NotReadableError')) }),
    } as unknown as Blob;
    expect(await rejectionOf(() => importExportFile(unreadable))).toBe(READ_FAILED);
  });
});

describe('chooseChatFile', () => {
  const named = (...names: string[]) => names.map((name) => ({ name }));
  it.each([
    [['a/notes.txt', 'a/_chat.txt'], 'a/_chat.txt'],
    [['notes.txt', 'Chat de WhatsApp con Ana.txt'], 'Chat de WhatsApp con Ana.txt'],
    [['notes.txt', 'x/WHATSAPP CHAT - Luis.TXT'], 'x/WHATSAPP CHAT - Luis.TXT'],
    [['my_chat.txt', 'notes.TXT'], 'my_chat.txt'],
    [['whatsapp chat/notes.txt', 'b.txt'], 'whatsapp chat/notes.txt'],
    [['notes.txt', 'WhatsApp Chat mit Jonas.txt'], 'WhatsApp Chat mit Jonas.txt'],
    [['notes.txt', 'Discussion WhatsApp avec Léa.txt'], 'Discussion WhatsApp avec Léa.txt'],
    [['notes.txt', 'Conversa do WhatsApp com Ana.txt'], 'Conversa do WhatsApp com Ana.txt'],
    [['notes.txt', 'Discussion WhatsApp avec Léa.zip'], 'notes.txt'],
    [['_chat.txt/', 'photo.jpg'], undefined],
  ])('%j → %s', (names, expected) => {
    expect(chooseChatFile(named(...names))?.name).toBe(expected);
  });
});

describe('contentTypeOf', () => {
  it.each([
    ['a.jpg', 'image/jpeg'], ['a.JPEG', 'image/jpeg'], ['a.png', 'image/png'], ['a.gif', 'image/gif'],
    ['a.heic', 'image/heic'], ['a.bmp', 'image/bmp'], ['a.webp', 'image/webp'],
    ['a.opus', 'audio/ogg'], ['a.ogg', 'audio/ogg'], ['a.mp3', 'audio/mpeg'], ['a.m4a', 'audio/mp4'],
    ['a.aac', 'audio/aac'], ['a.wav', 'audio/wav'],
    ['a.mp4', 'video/mp4'], ['a.mov', 'video/quicktime'], ['a.3gp', 'video/3gpp'],
    ['a.vcf', 'text/vcard'], ['a.pdf', 'application/pdf'],
    ['a.mkv', 'application/octet-stream'], ['a.docx', 'application/octet-stream'], ['a.zip', 'application/octet-stream'],
    ['jpg', 'image/jpeg'], ['README', 'application/octet-stream'], ['a.constructor', 'application/octet-stream'],
  ])('%s → %s', (name, type) => {
    expect(contentTypeOf(name)).toBe(type);
  });
});

afterEach(() => {
  vi.unstubAllGlobals();
});
