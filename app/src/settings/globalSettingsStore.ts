// The stand-alone page's one settings record, kept under "kivorachat.settings.v1".
import type { ViewerSettings } from '../records';
import { isRecord, mergeSettings } from './mergeSettings';
import { localStorageSource, readStoredJson, writeStoredJson, type StorageSource } from './webStorage';

export const GLOBAL_SETTINGS_KEY = 'kivorachat.settings.v1';

export interface GlobalSettingsStore {
  read(): ViewerSettings;
  update(change: ViewerSettings): void;
}

export function createGlobalSettingsStore(source: StorageSource = localStorageSource): GlobalSettingsStore {
  const stored = readStoredJson(source, GLOBAL_SETTINGS_KEY);
  let record: ViewerSettings = {};
  if (isRecord(stored)) {
    const copy: Record<string, unknown> = { ...stored };
    if ('skin' in copy && typeof copy.skin !== 'string') delete copy.skin;
    record = copy as ViewerSettings;
  }
  return {
    read: () => record,
    update(change) {
      record = mergeSettings(record, change);
      writeStoredJson(source, GLOBAL_SETTINGS_KEY, record);
    },
  };
}
