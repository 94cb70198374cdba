// Host mode: the library home and the chat view over the memories opened in this run.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Locale } from '../records';
import { hostBookMaker } from '../book/hostBookMaker';
import { ChatView } from '../chat/ChatView';
import { initialLocale, pageStorage, storeLocale } from '../i18n/locale';
import { LibraryHome } from '../library/LibraryHome';
import { mediaServerUrl } from '../host/memory';
import { hostMediaResolver } from '../library/mediaResolver';
import { importMemory, importMemoryBytes, readLibrary, removeMemory, reopenMemory } from '../library/storage';
import { isExportEntry } from '../library/exports/exportEntry';
import { importExport, isExportFileName, reopenExport } from '../library/exports/keptExports';
import { useViewerSettings } from '../settings/useSettings';
import { systemPrefersDark, useAppliedSkin } from '../skins/applySkin';
import { deriveChatInputs } from './chatInputs';
import { afterBack, afterImport, afterRemove, afterReopen, EMPTY_SHELL, select, shownMemory } from './shellState';
import { takeStartupFile } from './startupFile';

async function askHost(question: string): Promise<boolean> {
  const { ask } = await import('../host/dialog');
  return ask(question);
}

// A chat joined by a new export is a new open result under the same id: the view starts afresh for it.
const views = new WeakMap<object, number>();
let lastView = 0;
function viewNumber(result: object): number {
  let number = views.get(result);
  if (number === undefined) {
    number = ++lastView;
    views.set(result, number);
  }
  return number;
}

export function DesktopShell() {
  const [locale, setLocale] = useState<Locale>(() => initialLocale(pageStorage(), navigator.language));
  const [state, setState] = useState(EMPTY_SHELL);
  const [startupPath, setStartupPath] = useState<string | null>(null);
  // Where the host serves media by ranges (big videos play at once from there); null until known.
  const [mediaBase, setMediaBase] = useState<string | null>(null);

  // Handlers run across awaits; they look at the lists as they are at that moment.
  const current = useRef(state);
  current.current = state;

  // The language found at the first start is stored at once, so it wins from then on.
  const [firstLocale] = useState(locale);
  useEffect(() => storeLocale(pageStorage(), firstLocale), [firstLocale]);
  // A choice is stored before anything shows it: an app ended right after the click still keeps it.
  const onLocaleChange = useCallback((next: Locale) => {
    storeLocale(pageStorage(), next);
    setLocale(next);
  }, []);

  useEffect(() => {
    let live = true;
    void mediaServerUrl().then((base) => {
      if (live) setMediaBase(base);
    });
    void (async () => {
      const library = await readLibrary();
      if (!live) return;
      setState((before) => ({ ...before, library }));
      const path = await takeStartupFile();
      if (live && path !== null) setStartupPath(path);
    })();
    return () => {
      live = false;
    };
  }, []);

  const active = shownMemory(state);
  const viewerSettings = useViewerSettings(active?.id);
  // One resolver per shown memory, so the chat's media stay put across the shell's renders.
  const media = useMemo(() => active && hostMediaResolver(active.id, active.media ?? [], mediaBase), [active, mediaBase]);
  const derived = deriveChatInputs(active, active ? viewerSettings.settings : undefined, systemPrefersDark(), media);
  useAppliedSkin(derived.skin.skinId, derived.skin.skin, derived.skin.paletteId);

  const localeNow = useRef(locale);
  localeNow.current = locale;
  const exportOptions = () => ({ locale: localeNow.current, ask: askHost });

  const onImport = useCallback(async (path: string) => {
    const kept = isExportFileName(path);
    const { entry, opened } = kept ? await importExport({ path }, exportOptions()) : await importMemory(path);
    setState((before) => afterImport(before, entry, opened, kept));
  }, []);

  const onImportBytes = useCallback(async (bytes: Uint8Array, name: string) => {
    const kept = isExportFileName(name);
    const { entry, opened } = kept ? await importExport({ bytes, name }, exportOptions()) : await importMemoryBytes(bytes);
    setState((before) => afterImport(before, entry, opened, kept));
  }, []);

  const onSelect = useCallback(async (id: string) => {
    const selection = select(current.current, id);
    if (selection.kind === 'show') setState(selection.state);
    if (selection.kind !== 'reopen') return;
    const result = isExportEntry(selection.entry) ? await reopenExport(selection.entry) : await reopenMemory(selection.entry);
    setState((before) => afterReopen(before, id, result));
  }, []);

  const { remove: removeSettings } = viewerSettings;
  const onRemove = useCallback(async (id: string) => {
    const kept = await removeMemory(id);
    setState((before) => afterRemove(before, id, kept));
    removeSettings(id);
  }, [removeSettings]);

  const onBack = useCallback(() => setState(afterBack), []);
  const onStartupTaken = useCallback(() => setStartupPath(null), []);

  if (!active || !derived.chat) {
    return (
      <LibraryHome
        library={state.library}
        activeId={state.activeId}
        locale={locale}
        onLocaleChange={onLocaleChange}
        onImport={onImport}
        onImportBytes={onImportBytes}
        onSelect={onSelect}
        onRemove={onRemove}
        startupPath={startupPath}
        onStartupTaken={onStartupTaken}
      />
    );
  }
  const { chat, skin } = derived;
  return (
    <ChatView
      key={`${active.id}:${viewNumber(active)}`}
      messages={chat.messages}
      arrival={chat.arrival}
      media={chat.media}
      meSender={chat.meSender}
      baseConfig={chat.baseConfig}
      settings={viewerSettings.settings}
      locale={locale}
      skin={skin.skinId}
      paletteId={skin.paletteId}
      carriedThemes={chat.carriedThemes}
      participants={chat.participants}
      onSettings={viewerSettings.update}
      onBack={onBack}
      memoryId={active.id}
      bookMaker={hostBookMaker}
    />
  );
}
