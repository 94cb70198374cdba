// Each memory's own settings, a map from memory id kept under "kivorachat.viewer-settings.v1".
import type { ViewerSettings } from '../records';
import { isRecord, mergeSettings } from './mergeSettings';
import { localStorageSource, readStoredJson, writeStoredJson, type StorageSource } from './webStorage';

export const VIEWER_SETTINGS_KEY = 'kivorachat.viewer-settings.v1';

export interface ViewerSettingsStore {
  /** The memory's record; empty when there is no active memory or nothing stored for it. */
  recordFor(memoryId: string | undefined): ViewerSettings;
  update(memoryId: string | undefined, change: ViewerSettings): void;
  remove(memoryId: string): void;
}

export function createViewerSettingsStore(source: StorageSource = localStorageSource): ViewerSettingsStore {
  const stored = readStoredJson(source, VIEWER_SETTINGS_KEY);
  const map: Record<string, unknown> = isRecord(stored) ? { ...stored } : {};
  const has = (id: string) => Object.prototype.hasOwnProperty.call(map, id);
  const recordFor = (id: string | undefined): ViewerSettings => {
    const record = id !== undefined && has(id) ? map[id] : undefined;
    return isRecord(record) ? (record as ViewerSettings) : {};
  };
  return {
    recordFor,
    update(memoryId, change) {
      if (memoryId === undefined) return;
      map[memoryId] = mergeSettings(recordFor(memoryId), change);
      writeStoredJson(source, VIEWER_SETTINGS_KEY, map);
    },
    remove(memoryId) {
      if (!has(memoryId)) return;
      delete map[memoryId];
      writeStoredJson(source, VIEWER_SETTINGS_KEY, map);
    },
  };
}
