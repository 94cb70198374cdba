import { describe, expect, it } from 'vitest';
import { initialLocale, LOCALE_STORAGE_KEY, storeLocale } from './locale';

function storageWith(value: string | null): Pick<Storage, 'getItem'> {
  return { getItem: (key) => (key === LOCALE_STORAGE_KEY ? value : null) };
}

const unreadable: Pick<Storage, 'getItem'> = {
  getItem: () => {
    throw new Error('SecurityError');
  },
};

describe('initial locale', () => {
  it.each([
    ['stored "en" wins over a Spanish browser', storageWith('en'), 'es-CL', 'en'],
    ['stored "es" wins over an English browser', storageWith('es'), 'en-US', 'es'],
    ['nothing stored, en-US browser', storageWith(null), 'en-US', 'en'],
    ['nothing stored, EN-GB in capitals', storageWith(null), 'EN-GB', 'en'],
    ['nothing stored, es-CL browser', storageWith(null), 'es-CL', 'es'],
    ['nothing stored, fr-FR browser', storageWith(null), 'fr-FR', 'es'],
    ['nothing stored, pt-BR browser', storageWith(null), 'pt-BR', 'es'],
    ['stored "EN" is not a locale', storageWith('EN'), 'es-CL', 'es'],
    ['stored "english" is not a locale', storageWith('english'), 'fr-FR', 'es'],
    ['stored JSON text is not a locale', storageWith('"en"'), 'es', 'es'],
    ['unreadable storage counts as nothing stored', unreadable, 'en-US', 'en'],
    ['no storage and no browser language', undefined, undefined, 'es'],
  ] as const)('%s', (_name, storage, language, expected) => {
    expect(initialLocale(storage, language)).toBe(expected);
  });
});

describe('storing the locale', () => {
  it('writes the bare text under its key', () => {
    const written: Array<[string, string]> = [];
    storeLocale({ setItem: (key, value) => written.push([key, value]) }, 'en');
    expect(written).toEqual([['kivorachat.locale.v1', 'en']]);
  });

  it('ignores a storage that refuses the write', () => {
    const full = {
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    };
    expect(() => storeLocale(full, 'es')).not.toThrow();
  });
});
