// Shallow merge of a partial settings record; a member named with no value is removed.
import type { ViewerSettings } from '../records';

export function mergeSettings(record: ViewerSettings, change: ViewerSettings): ViewerSettings {
  const merged: Record<string, unknown> = { ...record };
  for (const [key, value] of Object.entries(change)) {
    if (value === undefined) delete merged[key];
    else merged[key] = value;
  }
  return merged as ViewerSettings;
}

/** Stored data is not checked; anything that is not a plain object counts as empty. */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
