// Which language the desktop shell starts in, and where that choice is kept.
import type { Locale } from '../records';

export const LOCALE_STORAGE_KEY = 'kivorachat.locale.v1';

function isLocale(value: unknown): value is Locale {
  return value === 'es' || value === 'en';
}

/** The stored locale when it is exactly "es" or "en"; else English for an English browser; else Spanish. */
export function initialLocale(storage: Pick<Storage, 'getItem'> | undefined, browserLanguage: string | undefined): Locale {
  try {
    const stored = storage?.getItem(LOCALE_STORAGE_KEY);
    if (isLocale(stored)) return stored;
  } catch {
    // Unreadable storage counts as no stored locale.
  }
  return (browserLanguage ?? '').toLowerCase().startsWith('en') ? 'en' : 'es';
}

/** Stores the bare locale text; a storage that refuses the write is ignored. */
export function storeLocale(storage: Pick<Storage, 'setItem'> | undefined, locale: Locale): void {
  try {
    storage?.setItem(LOCALE_STORAGE_KEY, locale);
  } catch {
    // The choice then lasts for this run only.
  }
}

/** The page's own storage, or none where merely touching it throws (blocked storage). */
export function pageStorage(): Storage | undefined {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
}
