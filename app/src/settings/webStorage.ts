// Local storage that never throws: unavailable, full or refusing storage reads as nothing and drops writes.

export type StorageSource = () => Pick<Storage, 'getItem' | 'setItem'>;

export const localStorageSource: StorageSource = () => window.localStorage;

/** The stored value parsed as JSON; undefined when absent, unreadable or not JSON. */
export function readStoredJson(source: StorageSource, key: string): unknown {
  try {
    const text = source().getItem(key);
    return text === null ? undefined : JSON.parse(text);
  } catch {
    return undefined;
  }
}

export function writeStoredJson(source: StorageSource, key: string, value: unknown): void {
  try {
    source().setItem(key, JSON.stringify(value));
  } catch {
    // The choice then lasts only until the page closes.
  }
}
