// The stores as component state: read once when the shell starts, re-rendering after each change.
import { useCallback, useState } from 'preact/hooks';
import type { ViewerSettings } from '../records';
import { createGlobalSettingsStore } from './globalSettingsStore';
import { createViewerSettingsStore } from './viewerSettingsStore';

export interface ViewerSettingsState {
  settings: ViewerSettings;
  update(change: ViewerSettings): void;
  remove(memoryId: string): void;
}

/** Host mode: the active memory's record, `update` bound to that memory. */
export function useViewerSettings(activeMemoryId: string | undefined): ViewerSettingsState {
  const [store] = useState(() => createViewerSettingsStore());
  const [, setVersion] = useState(0);
  const changed = () => setVersion((version) => version + 1);
  const update = useCallback((change: ViewerSettings) => {
    store.update(activeMemoryId, change);
    changed();
  }, [store, activeMemoryId]);
  const remove = useCallback((memoryId: string) => {
    store.remove(memoryId);
    changed();
  }, [store]);
  return { settings: store.recordFor(activeMemoryId), update, remove };
}

export interface GlobalSettingsState {
  settings: ViewerSettings;
  update(change: ViewerSettings): void;
}

/** Stand-alone mode: the one global record. */
export function useGlobalSettings(): GlobalSettingsState {
  const [store] = useState(() => createGlobalSettingsStore());
  const [, setVersion] = useState(0);
  const update = useCallback((change: ViewerSettings) => {
    store.update(change);
    setVersion((version) => version + 1);
  }, [store]);
  return { settings: store.read(), update };
}
