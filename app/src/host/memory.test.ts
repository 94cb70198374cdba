import { beforeEach, describe, expect, it } from 'vitest';
import { BAD_FILE_TEXT, type FakeHost, installFakeHost, memoryFileBytes } from './fakeHost';
import { closeMemory, FIRST_MESSAGES, openMemoryBytes, openMemoryPath, openMemoryPathInPieces, pickMemoryFile } from './memory';

const palette = { id: 'noche', label: 'Noche', appearance: 'dark', colors: {}, doodleOpacity: 0.1 };
const memory = {
  manifest: { title: 'T', displayName: 'D', meSender: 'Ana', participants: ['Ana'] },
  themes: [
    { id: 'a', label: 'A', hint: 'h', palettes: [palette], defaultPalette: 'noche', metrics: null, scene: null, extra: 1, css: 'x' },
    { id: 'b', label: 'B', hint: '', palettes: [], defaultPalette: '', scene: { html: '<p></p>', css: '' } },
    { id: 'c', label: 'C', hint: '', palettes: [], defaultPalette: '', metrics: { 'bubble-blur': 4 }, scene: null },
  ],
};

let host: FakeHost;
beforeEach(() => {
  host = installFakeHost();
  host.putFile('/home/ana/m.kivora', memoryFileBytes(memory));
});

describe('memory commands', () => {
  it('opens by path and keeps exactly the descriptor members of every theme', async () => {
    const result = await openMemoryPath('/home/ana/m.kivora');
    expect(host.commands('open_kivora_path')[0].args).toEqual({ path: '/home/ana/m.kivora' });
    expect(result.themes).toEqual([
      { id: 'a', label: 'A', hint: 'h', palettes: [palette], defaultPalette: 'noche', metrics: {}, scene: null },
      { id: 'b', label: 'B', hint: '', palettes: [], defaultPalette: '', metrics: {}, scene: { html: '<p></p>', css: '' } },
      { id: 'c', label: 'C', hint: '', palettes: [], defaultPalette: '', metrics: { 'bubble-blur': 4 }, scene: null },
    ]);
    for (const theme of result.themes) {
      expect(Object.keys(theme)).toEqual(['id', 'label', 'hint', 'palettes', 'defaultPalette', 'metrics', 'scene']);
    }
  });

  it('opens from bytes sent as an array of integers', async () => {
    const bytes = memoryFileBytes(memory);
    const result = await openMemoryBytes(bytes);
    const sent = host.commands('open_kivora')[0].args.data;
    expect(Array.isArray(sent)).toBe(true);
    expect(sent).toEqual(Array.from(bytes));
    expect(result.themes[0].metrics).toEqual({});
  });

  it('passes the host rejection text on unchanged', async () => {
    host.putFile('/home/ana/bad.kivora', 'not a memory');
    await expect(openMemoryPath('/home/ana/bad.kivora')).rejects.toBe(BAD_FILE_TEXT);
    await expect(openMemoryBytes(new Uint8Array([1, 2, 3]))).rejects.toBe(BAD_FILE_TEXT);
  });

  it('closes by id', async () => {
    const { id } = await openMemoryPath('/home/ana/m.kivora');
    await closeMemory(id);
    expect(host.commands('close_kivora')[0].args).toEqual({ id });
    expect(host.registry.has(id)).toBe(false);
  });
});

describe("a memory whose texts keep the export's wording", () => {
  const wording = (count: number) => ({
    ...memory,
    chat: {
      messages: Array.from({ length: count }, (_, id) => ({
        id, ts: '2023-02-13T21:05:00', sender: 'Jonas', kind: 'text', text: id % 2 === 0 ? 'Diese Nachricht wurde gelöscht.' : 'Hallo',
      })),
    },
  });

  it('shows the placeholders for what they stand for when it opens', async () => {
    host.putFile('/home/ana/old.kivora', memoryFileBytes(wording(2)));
    const { chat } = await openMemoryPath('/home/ana/old.kivora');
    expect(chat.messages.map((m) => [m.deleted ?? false, m.text])).toEqual([[true, undefined], [false, 'Hallo']]);
  });

  it('reads the pieces that arrive later the same way', async () => {
    const count = FIRST_MESSAGES + 3;
    host.putFile('/home/ana/long.kivora', memoryFileBytes(wording(count)));
    const { chat, arrival } = await openMemoryPathInPieces('/home/ana/long.kivora');
    await new Promise<void>((resolve) => arrival!.whenBeyond(count - 1, resolve));
    expect(chat.messages).toHaveLength(count);
    expect(chat.messages.filter((m) => m.deleted).length).toBe(Math.ceil(count / 2));
    expect(chat.messages.some((m) => m.text?.startsWith('Diese'))).toBe(false);
  });
});

describe('picking a memory file', () => {
  it('asks for one file through the Kivora filter and the WhatsApp exports one', async () => {
    host.nextPickedPath = '/home/ana/m.kivora';
    await expect(pickMemoryFile()).resolves.toBe('/home/ana/m.kivora');
    expect(host.commands('dialog.open')[0].args).toEqual({
      filters: [
        { name: 'Kivora', extensions: ['kivora'] },
        { name: 'WhatsApp', extensions: ['zip', 'txt'] },
      ],
    });
  });

  it.each([null, undefined, ['/a.kivora', '/b.kivora'], 42])('gives none for a dialog answer of %j', async (answer) => {
    host.nextPickedPath = answer;
    await expect(pickMemoryFile()).resolves.toBeNull();
  });
});
