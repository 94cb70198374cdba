import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { type FakeHost, installFakeHost } from '../../host/fakeHost';
import { readLibrary, removeMemory } from '../storage';
import { isExportEntry } from './exportEntry';
import { importExport } from './keptExports';

let host: FakeHost;
beforeEach(() => {
  host = installFakeHost();
});
afterEach(() => {
  delete window.kivoraHost;
});

const FIRST = [
  '05/01/2024, 10:00 - Ana: hola',
  '05/01/2024, 10:01 - Luis: ok',
  '05/01/2024, 10:02 - Ana: IMG-20240105-WA0001.jpg (file attached)',
  '05/01/2024, 10:03 - Luis: bonita',
];
const LATER = [...FIRST.slice(2), '06/01/2024, 09:00 - Ana: buenos días', '06/01/2024, 09:01 - Luis: hola'];

/** A picked export: the fake host answers read_export with the file's JSON. */
function pickedExport(path: string, lines: string[], media: string[] = []): string {
  host.putFile(path, JSON.stringify({ chatFile: 'WhatsApp Chat with Luis.txt', text: lines.join('\n'), media }));
  return path;
}

const asked: string[] = [];
const options = (answer: boolean, locale: 'es' | 'en' = 'es') => ({
  locale,
  ask: async (question: string) => {
    asked.push(question);
    return answer;
  },
});

const keptFiles = () => [...host.files.keys()].filter((path) => path.startsWith('kivoras/exports/')).sort();

describe('importExport', () => {
  it.each([
    ['es', { refused: 'no_chat' }, 'No se encontró el archivo de chat (.txt) dentro del .zip.'],
    ['en', { refused: 'no_chat' }, 'No chat file (.txt) was found inside the .zip.'],
    ['en', { refused: 'too_many_files' }, 'The export has too many files to keep.'],
    ['es', { refused: 'chat_too_large' }, 'El archivo de chat es demasiado grande para guardarlo.'],
    ['en', { chatFile: 'notes.txt', text: 'just a note\nwith no header', media: [] }, 'The chat file has no messages.'],
  ] as const)('in %s, refuses %j with its reason and keeps nothing', async (locale, answer, reason) => {
    host.putFile('/picked/chat.zip', JSON.stringify(answer));
    await expect(importExport({ path: '/picked/chat.zip' }, options(true, locale))).rejects.toThrow(reason);
    expect(keptFiles()).toEqual([]);
    expect(await readLibrary()).toEqual([]);
  });

  it('keeps a first export as an entry with its title, dates and copy', async () => {
    const { entry, opened } = await importExport({ path: pickedExport('/picked/a.zip', FIRST) }, options(true));
    expect(entry).toMatchObject({ title: 'Luis', dateRange: { from: '2024-01-05T10:00:00', to: '2024-01-05T10:03:00' } });
    expect(isExportEntry(entry) && entry.export).toEqual({ files: [`kivoras/exports/${entry.id}/0.zip`], participants: ['Ana', 'Luis'], meSender: 'Ana' });
    expect(opened.id).toBe(entry.id);
    expect(opened.chat.messages.map((m) => m.text)).toEqual(['hola', 'ok', undefined, 'bonita']);
    expect(keptFiles()).toEqual([`kivoras/exports/${entry.id}/0.zip`, `kivoras/exports/${entry.id}/history-0.json`]);
  });

  it('asks, and on yes joins the chat under the same id; removing it removes every copy', async () => {
    const { entry } = await importExport({ path: pickedExport('/picked/a.zip', FIRST) }, options(true));
    asked.length = 0;
    const joined = await importExport({ path: pickedExport('/picked/b.zip', LATER) }, options(true, 'en'));
    expect(asked).toEqual(['Add to «Luis»?']);
    expect(joined.entry.id).toBe(entry.id);
    expect(joined.opened.chat.messages.map((m) => m.text)).toEqual(['hola', 'ok', undefined, 'bonita', 'buenos días', 'hola']);
    expect(keptFiles()).toEqual([0, 1].map((n) => `kivoras/exports/${entry.id}/${n}.zip`).concat(`kivoras/exports/${entry.id}/history-1.json`));
    expect(await readLibrary()).toHaveLength(1);

    await removeMemory(entry.id);
    expect([...host.files.keys()].sort()).toEqual(['/picked/a.zip', '/picked/b.zip', 'kivoras/index.json']);
  });

  it('names the kept chat in the question exactly as it is titled', async () => {
    const title = 'Ana $& Luis';
    const bytes = new TextEncoder().encode(JSON.stringify({ chatFile: `WhatsApp Chat with ${title}.txt`, text: FIRST.join('\n'), media: [] }));
    await importExport({ bytes, name: 'x.zip' }, options(true));
    asked.length = 0;
    await importExport({ path: pickedExport('/picked/b.zip', LATER) }, options(false));
    expect(asked).toEqual([`¿Añadir a «${title}»?`]);
  });

  it('on no keeps the export as an entry of its own', async () => {
    await importExport({ path: pickedExport('/picked/a.zip', FIRST) }, options(true));
    await importExport({ path: pickedExport('/picked/b.zip', LATER) }, options(false));
    expect((await readLibrary()).map((entry) => entry.title)).toEqual(['Luis', 'Luis']);
  });

  it('does not ask about a chat with other participants', async () => {
    await importExport({ path: pickedExport('/picked/a.zip', FIRST) }, options(true));
    asked.length = 0;
    await importExport({ path: pickedExport('/picked/c.zip', FIRST.map((line) => line.replace('Luis', 'Eva'))) }, options(true));
    expect(asked).toEqual([]);
    expect(await readLibrary()).toHaveLength(2);
  });

  it('passes over a kept chat whose history cannot be read', async () => {
    const { entry } = await importExport({ path: pickedExport('/picked/a.zip', FIRST) }, options(true));
    host.putFile(entry.file, 'no es JSON');
    asked.length = 0;
    await importExport({ path: pickedExport('/picked/b.zip', LATER) }, options(true));
    expect(asked).toEqual([]);
    expect(await readLibrary()).toHaveLength(2);
  });

  it('leaves the entry as it was when the join fails', async () => {
    const { entry } = await importExport({ path: pickedExport('/picked/a.zip', FIRST) }, options(true));
    const before = await readLibrary();
    const files = keptFiles();
    host.failing.set('open_export_entry', 'no se pudo leer el archivo');
    await expect(importExport({ path: pickedExport('/picked/b.zip', LATER) }, options(true))).rejects.toBe('no se pudo leer el archivo');
    expect(await readLibrary()).toEqual(before);
    expect(keptFiles()).toEqual(files);
    expect(entry.file).toBe(`kivoras/exports/${entry.id}/history-0.json`);
  });

  it('takes a dropped export as bytes and leaves no trace of them', async () => {
    const bytes = new TextEncoder().encode(JSON.stringify({ chatFile: '_chat.txt', text: FIRST.join('\n'), media: [] }));
    const { entry } = await importExport({ bytes, name: 'WhatsApp Chat - Luis.zip' }, options(true));
    expect(entry.title).toBe('Luis');
    expect(keptFiles()).toEqual([`kivoras/exports/${entry.id}/0.zip`, `kivoras/exports/${entry.id}/history-0.json`]);
  });
});
