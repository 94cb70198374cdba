import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BAD_FILE_TEXT, FAKE_DATA_DIR, type FakeHost, installFakeHost, memoryFileBytes, memoryId } from '../host/fakeHost';
import type { LibraryEntry } from './entry';
import { FIRST_MESSAGES } from '../host/memory';
import { importMemory, importMemoryBytes, readLibrary, removeMemory, reopenMemory, writeLibrary } from './storage';

const INDEX = 'kivoras/index.json';

function memory(title: string, dateRange?: { from: string; to: string }) {
  return { manifest: { title, displayName: 'Luis', meSender: 'Ana', participants: ['Ana', 'Luis'], ...(dateRange && { dateRange }) } };
}

function entry(id: string, title = id): LibraryEntry {
  return { id, title, file: `kivoras/${id}.kivora`, addedAt: '2024-01-01T00:00:00.000Z' };
}

function storedIndex(host: FakeHost): unknown {
  return JSON.parse(host.text(INDEX) ?? 'null');
}

let host: FakeHost;
beforeEach(() => {
  host = installFakeHost();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('reading and writing the index', () => {
  it.each([
    ['missing', undefined],
    ['not JSON', '[{"id":'],
    ['a JSON object', '{"id":"x"}'],
    ['a JSON text', '"kivoras"'],
    ['empty', ''],
  ])('counts an index that is %s as an empty library', async (_name, text) => {
    if (text !== undefined) host.putFile(INDEX, text);
    await expect(readLibrary()).resolves.toEqual([]);
  });

  it('counts an unreadable index as an empty library', async () => {
    host.putFile(INDEX, '[]');
    host.failing.set('fs.read_text_file', 'permiso denegado');
    await expect(readLibrary()).resolves.toEqual([]);
  });

  it('writes compact JSON that reads back the same', async () => {
    const entries = [
      { ...entry('aaaaaaaaaaaaaaaa', 'Uno'), dateRange: { from: '2020-01-01', to: '2020-12-31' } },
      entry('bbbbbbbbbbbbbbbb', 'Dos'),
    ];
    await writeLibrary(entries);
    expect(host.text(INDEX)).toBe(JSON.stringify(entries));
    expect(host.text(INDEX)).not.toContain('\n');
    expect(host.commands('fs.mkdir')[0].args).toEqual({ path: 'kivoras', recursive: true });
    await expect(readLibrary()).resolves.toEqual(entries);
  });

  it('takes stored entries as they are, passing over elements that are not objects', async () => {
    host.putFile(INDEX, '[{"id":"x","title":5,"extra":true},null,3,"y"]');
    await expect(readLibrary()).resolves.toEqual([{ id: 'x', title: 5, extra: true }]);
  });

  it('passes a failed write to the caller', async () => {
    host.failing.set('fs.write_text_file', 'disco lleno');
    await expect(writeLibrary([])).rejects.toBe('disco lleno');
  });
});

describe('importing a memory', () => {
  it('opens the picked file, stores a copy and lists it first', async () => {
    const bytes = memoryFileBytes(memory('Nosotros', { from: '2021-01-01T09:00:00', to: '2022-02-02T10:00:00' }));
    const id = memoryId(bytes);
    host.putFile('/home/ana/Nosotros.kivora', bytes);
    host.putFile(INDEX, JSON.stringify([entry('1111111111111111')]));
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2024-06-01T12:34:56.789Z'));

    const { entry: added, opened } = await importMemory('/home/ana/Nosotros.kivora');

    expect(opened.id).toBe(id);
    expect(added).toEqual({
      id,
      title: 'Nosotros',
      dateRange: { from: '2021-01-01T09:00:00', to: '2022-02-02T10:00:00' },
      file: `kivoras/${id}.kivora`,
      addedAt: '2024-06-01T12:34:56.789Z',
    });
    expect(host.files.get(`kivoras/${id}.kivora`)).toEqual(bytes);
    expect(storedIndex(host)).toEqual([added, entry('1111111111111111')]);
    expect(host.commands('open_kivora_path_in_pieces')).toHaveLength(1);
  });

  it('moves a memory imported again to the front with the later time, keeping one entry', async () => {
    const bytes = memoryFileBytes(memory('Nosotros'));
    host.putFile('/home/ana/a.kivora', bytes);
    host.putFile('/otra/copia.kivora', bytes);
    const other = memoryFileBytes(memory('Otro'));
    host.putFile('/home/ana/b.kivora', other);
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2024-01-01T00:00:00.000Z'));
    await importMemory('/home/ana/a.kivora');
    await importMemory('/home/ana/b.kivora');
    vi.setSystemTime(new Date('2024-02-01T00:00:00.000Z'));
    const again = await importMemory('/otra/copia.kivora');

    const index = storedIndex(host) as LibraryEntry[];
    expect(index.map((stored) => stored.id)).toEqual([memoryId(bytes), memoryId(other)]);
    expect(index[0]).toEqual(again.entry);
    expect(index[0].addedAt).toBe('2024-02-01T00:00:00.000Z');
    expect(index[0]).not.toHaveProperty('dateRange');
  });

  it('stores nothing when the host refuses the file', async () => {
    host.putFile('/home/ana/roto.kivora', 'corrupto');
    host.putFile(INDEX, JSON.stringify([entry('1111111111111111')]));
    const before = new Map(host.files);
    await expect(importMemory('/home/ana/roto.kivora')).rejects.toBe(BAD_FILE_TEXT);
    expect(host.files).toEqual(before);
    expect(host.commands('fs.copy_file')).toHaveLength(0);
  });

  it('leaves the index alone when the copy fails after the host opened the file', async () => {
    host.putFile('/home/ana/a.kivora', memoryFileBytes(memory('A')));
    host.putFile(INDEX, '[]');
    host.failing.set('fs.copy_file', 'sin espacio');
    await expect(importMemory('/home/ana/a.kivora')).rejects.toBe('sin espacio');
    expect(host.text(INDEX)).toBe('[]');
  });

  it('on Android moves the bytes through the page', async () => {
    vi.stubGlobal('navigator', { userAgent: 'Mozilla/5.0 (Linux; ANDROID 14) AppleWebKit/537.36' });
    const bytes = memoryFileBytes(memory('Móvil'));
    host.putFile('content://picked/1', bytes);
    const { entry: added } = await importMemory('content://picked/1');
    expect(host.commands('open_kivora_path_in_pieces')).toHaveLength(0);
    expect(host.commands('open_kivora')[0].args.data).toEqual(Array.from(bytes));
    expect(Array.from(host.files.get(added.file) ?? [])).toEqual(Array.from(bytes));
  });
});

describe('importing a memory the page holds as bytes', () => {
  it('opens the bytes, writes them as the copy and lists the memory first', async () => {
    const bytes = memoryFileBytes(memory('Soltado'));
    const id = memoryId(bytes);
    host.putFile(INDEX, JSON.stringify([entry('1111111111111111')]));
    const { entry: added, opened } = await importMemoryBytes(bytes);
    expect(opened.id).toBe(id);
    expect(added).toMatchObject({ id, title: 'Soltado', file: `kivoras/${id}.kivora` });
    expect(host.commands('open_kivora_path_in_pieces')).toHaveLength(0);
    expect(host.commands('open_kivora')[0].args.data).toEqual(Array.from(bytes));
    expect(Array.from(host.files.get(`kivoras/${id}.kivora`) ?? [])).toEqual(Array.from(bytes));
    expect(storedIndex(host)).toEqual([added, entry('1111111111111111')]);
  });

  it('stores nothing when the host refuses the bytes', async () => {
    host.putFile(INDEX, '[]');
    const before = new Map(host.files);
    await expect(importMemoryBytes(new TextEncoder().encode('corrupto'))).rejects.toBe(BAD_FILE_TEXT);
    expect(host.files).toEqual(before);
  });
});

describe('reopening a memory', () => {
  it('opens the copy by its absolute path', async () => {
    const bytes = memoryFileBytes(memory('Nosotros'));
    const id = memoryId(bytes);
    host.putFile(`kivoras/${id}.kivora`, bytes);
    const result = await reopenMemory(entry(id));
    expect(result.id).toBe(id);
    expect(host.commands('open_kivora_path_in_pieces')[0].args).toEqual({ path: `${FAKE_DATA_DIR}/kivoras/${id}.kivora`, first: FIRST_MESSAGES });
  });

  it('on Android reads the copy and sends its bytes', async () => {
    vi.stubGlobal('navigator', { userAgent: 'Linux; Android 13' });
    const bytes = memoryFileBytes(memory('Nosotros'));
    const id = memoryId(bytes);
    host.putFile(`kivoras/${id}.kivora`, bytes);
    await expect(reopenMemory(entry(id))).resolves.toMatchObject({ id });
    expect(host.commands('fs.read_file')[0].args).toEqual({ path: `kivoras/${id}.kivora` });
    expect(host.commands('open_kivora_path_in_pieces')).toHaveLength(0);
  });
});

describe('removing a memory', () => {
  const kept = entry('2222222222222222');
  const gone = entry('1111111111111111');

  beforeEach(() => {
    host.putFile(INDEX, JSON.stringify([gone, kept]));
    host.putFile(gone.file, 'copia');
    host.putFile(kept.file, 'otra copia');
  });

  it('deletes the copy, rewrites the index and tells the host', async () => {
    await expect(removeMemory(gone.id)).resolves.toEqual([kept]);
    expect(host.files.has(gone.file)).toBe(false);
    expect(host.files.has(kept.file)).toBe(true);
    expect(storedIndex(host)).toEqual([kept]);
    expect(host.commands('close_kivora')[0].args).toEqual({ id: gone.id });
  });

  it('still drops an entry whose copy was deleted by hand', async () => {
    host.files.delete(gone.file);
    await expect(removeMemory(gone.id)).resolves.toEqual([kept]);
    expect(host.commands('fs.remove')).toHaveLength(0);
  });

  it('ignores failures to delete the copy and to close the memory', async () => {
    host.failing.set('fs.remove', 'ocupado');
    host.failing.set('close_kivora', 'desconocido');
    await expect(removeMemory(gone.id)).resolves.toEqual([kept]);
    expect(storedIndex(host)).toEqual([kept]);
  });

  it('writes the index and closes the memory even without such an entry', async () => {
    await expect(removeMemory('ffffffffffffffff')).resolves.toEqual([gone, kept]);
    expect(host.commands('fs.write_text_file')).toHaveLength(1);
    expect(host.commands('close_kivora')[0].args).toEqual({ id: 'ffffffffffffffff' });
  });

  it('passes a failed index write to the caller', async () => {
    host.failing.set('fs.write_text_file', 'solo lectura');
    await expect(removeMemory(gone.id)).rejects.toBe('solo lectura');
  });
});
