import { describe, expect, it } from 'vitest';
import { createGlobalSettingsStore, GLOBAL_SETTINGS_KEY } from './globalSettingsStore';
import { mergeSettings } from './mergeSettings';
import { createViewerSettingsStore, VIEWER_SETTINGS_KEY } from './viewerSettingsStore';
import type { StorageSource } from './webStorage';

/** An in-memory storage that counts writes and can be told to refuse them. */
function memoryStorage(initial: Record<string, string> = {}, refuseWrites = false) {
  const items = new Map(Object.entries(initial));
  let writes = 0;
  const source: StorageSource = () => ({
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => {
      if (refuseWrites) throw new DOMException('full', 'QuotaExceededError');
      writes += 1;
      items.set(key, value);
    },
  });
  return { source, items, writes: () => writes };
}

const unavailable: StorageSource = () => { throw new DOMException('denied', 'SecurityError'); };

describe('mergeSettings', () => {
  it('replaces and adds members, removes those named with no value, keeps the rest', () => {
    const merged = mergeSettings({ displayName: 'A', subtitle: 'S', skin: 'classic' }, { displayName: undefined, palette: 'arena', skin: 'kivorachat' });
    expect(merged).toEqual({ subtitle: 'S', skin: 'kivorachat', palette: 'arena' });
    expect('displayName' in merged).toBe(false);
  });
});

describe('global settings store', () => {
  it.each([
    ['nothing stored', {}, {}],
    ['text that is not JSON', { [GLOBAL_SETTINGS_KEY]: '{oops' }, {}],
    ['JSON that is not an object', { [GLOBAL_SETTINGS_KEY]: '[1,2]' }, {}],
    ['JSON null', { [GLOBAL_SETTINGS_KEY]: 'null' }, {}],
    ['a skin that is a number', { [GLOBAL_SETTINGS_KEY]: '{"skin":3,"palette":"arena","displayName":"Ana"}' }, { palette: 'arena', displayName: 'Ana' }],
    ['a whole record', { [GLOBAL_SETTINGS_KEY]: '{"skin":"kivorachat","showDedication":false}' }, { skin: 'kivorachat', showDedication: false }],
  ])('reads %s', (_name, initial, expected) => {
    expect(createGlobalSettingsStore(memoryStorage(initial).source).read()).toEqual(expected);
  });

  it('reads unavailable storage as empty and keeps changes in memory', () => {
    const store = createGlobalSettingsStore(unavailable);
    expect(store.read()).toEqual({});
    store.update({ skin: 'kivorachat' });
    expect(store.read()).toEqual({ skin: 'kivorachat' });
  });

  it('writes the merged record after every change', () => {
    const storage = memoryStorage({ [GLOBAL_SETTINGS_KEY]: '{"displayName":"Ana","skin":"classic"}' });
    const store = createGlobalSettingsStore(storage.source);
    store.update({ palette: 'cielo' });
    store.update({ displayName: undefined });
    expect(JSON.parse(storage.items.get(GLOBAL_SETTINGS_KEY)!)).toEqual({ skin: 'classic', palette: 'cielo' });
    expect(storage.writes()).toBe(2);
  });

  it('ignores a failed write', () => {
    const store = createGlobalSettingsStore(memoryStorage({}, true).source);
    expect(() => store.update({ palette: 'menta' })).not.toThrow();
    expect(store.read()).toEqual({ palette: 'menta' });
  });
});

describe('viewer settings store', () => {
  const stored = { [VIEWER_SETTINGS_KEY]: JSON.stringify({ aaaa: { skin: 'kivorachat' }, bbbb: { palette: 'arena' }, cccc: 'junk' }) };

  it('gives each memory its own record and an empty one otherwise', () => {
    const store = createViewerSettingsStore(memoryStorage(stored).source);
    expect(store.recordFor('aaaa')).toEqual({ skin: 'kivorachat' });
    expect(store.recordFor('dddd')).toEqual({});
    expect(store.recordFor(undefined)).toEqual({});
    expect(store.recordFor('cccc')).toEqual({});
    expect(store.recordFor('toString')).toEqual({});
  });

  it.each([
    ['text that is not JSON', { [VIEWER_SETTINGS_KEY]: 'not json' }],
    ['JSON that is not an object', { [VIEWER_SETTINGS_KEY]: '"text"' }],
  ])('reads %s as an empty map', (_name, initial) => {
    expect(createViewerSettingsStore(memoryStorage(initial).source).recordFor('aaaa')).toEqual({});
    expect(createViewerSettingsStore(unavailable).recordFor('aaaa')).toEqual({});
  });

  it('merges a change into the active memory and writes the whole map', () => {
    const storage = memoryStorage(stored);
    const store = createViewerSettingsStore(storage.source);
    store.update('aaaa', { palette: 'noche', skin: undefined });
    store.update('eeee', { meSender: 'Ana' });
    expect(JSON.parse(storage.items.get(VIEWER_SETTINGS_KEY)!)).toEqual({
      aaaa: { palette: 'noche' }, bbbb: { palette: 'arena' }, cccc: 'junk', eeee: { meSender: 'Ana' },
    });
  });

  it('does nothing without an active memory', () => {
    const storage = memoryStorage(stored);
    createViewerSettingsStore(storage.source).update(undefined, { skin: 'classic' });
    expect(storage.writes()).toBe(0);
  });

  it('removes a memory, writing only when it had a record', () => {
    const storage = memoryStorage(stored);
    const store = createViewerSettingsStore(storage.source);
    store.remove('ffff');
    expect(storage.writes()).toBe(0);
    store.remove('bbbb');
    expect(storage.writes()).toBe(1);
    expect(Object.keys(JSON.parse(storage.items.get(VIEWER_SETTINGS_KEY)!))).toEqual(['aaaa', 'cccc']);
    expect(store.recordFor('bbbb')).toEqual({});
  });

  it('keeps working in memory when writes fail', () => {
    const store = createViewerSettingsStore(memoryStorage(stored, true).source);
    store.update('aaaa', { palette: 'tinta' });
    expect(store.recordFor('aaaa')).toEqual({ skin: 'kivorachat', palette: 'tinta' });
  });
});
