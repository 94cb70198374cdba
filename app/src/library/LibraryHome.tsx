import { useEffect, useState } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { LocaleSwitch } from '../i18n/LocaleSwitch';
import { pickMemoryFile } from '../host/memory';
import { isLibraryFile, useFileDrop } from '../dragDrop';
import { warmChatFonts } from '../chat/fontWarmup';
import { soon } from '../chat/soon';
import type { LibraryEntry } from './entry';
import { StarMark } from './StarMark';

interface Props {
  library: readonly LibraryEntry[];
  activeId: string | null;
  locale: Locale;
  onLocaleChange: (locale: Locale) => void;
  onImport: (path: string) => Promise<void>;
  /** Imports a memory file or an export dropped onto the window, which the page holds as bytes only. */
  onImportBytes?: (bytes: Uint8Array, name: string) => Promise<void>;
  onSelect: (id: string) => Promise<void>;
  onRemove: (id: string) => Promise<void>;
  /** A file named on the command line, imported as if the open button had picked it. */
  startupPath?: string | null;
  onStartupTaken?: () => void;
  /** Asks the user a yes/no question; the host's modal dialog unless a caller supplies another. */
  confirm?: (message: string) => Promise<boolean>;
}

/** Host errors arrive as plain texts and are shown exactly as written. */
export function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

async function askHost(message: string): Promise<boolean> {
  const { ask } = await import('../host/dialog');
  return ask(message);
}

export function LibraryHome({
  library, activeId, locale, onLocaleChange, onImport, onImportBytes, onSelect, onRemove, startupPath = null, onStartupTaken, confirm = askHost,
}: Props) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const t = (key: Parameters<typeof translate>[1]) => translate(locale, key);

  const importing = async (task: () => Promise<void>) => {
    setError(null);
    setBusy(true);
    try {
      await task();
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(false);
    }
  };

  const importFrom = (choosePath: () => Promise<string | null>) =>
    importing(async () => {
      const path = await choosePath();
      if (path !== null) await onImport(path);
    });

  const open = () => importFrom(pickMemoryFile);

  useFileDrop(
    isLibraryFile,
    (file) => void importing(async () => onImportBytes?.(new Uint8Array(await file.arrayBuffer()), file.name)),
    !busy && onImportBytes !== undefined,
  );

  // While the library waits for a click, the chat's fonts are looked up (see fontWarmup).
  useEffect(() => soon(warmChatFonts), []);

  useEffect(() => {
    if (startupPath === null) return;
    onStartupTaken?.();
    void importFrom(async () => startupPath);
  }, [startupPath]);

  const select = async (id: string) => {
    setError(null);
    setBusy(true);
    try {
      await onSelect(id);
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(false);
    }
  };

  const remove = async (event: Event, id: string) => {
    event.stopPropagation();
    try {
      if (!(await confirm(t('home.remove_confirm')))) return;
      setError(null);
      await onRemove(id);
    } catch (failure) {
      setError(failureText(failure));
    }
  };

  return (
    <div class="kivora-home">
      <header class="kv-brand">
        <h1 class="kv-wordmark">
          <StarMark /> {t('brand.name')}
        </h1>
        <LocaleSwitch locale={locale} onChange={onLocaleChange} />
      </header>
      <main class="kv-body">
        <p class="kv-tagline">{t('home.tagline')}</p>
        <button type="button" class="kv-open" disabled={busy} onClick={open}>
          {busy ? t('common.opening') : t('home.open')}
        </button>
        {error !== null && <p class="error">{error}</p>}
        <ul class="kv-list">
          {library.map((entry, index) => (
            <li key={`${String(entry.id)}-${index}`}>
              <button
                type="button"
                class={entry.id === activeId ? 'active' : undefined}
                disabled={busy}
                onClick={() => select(entry.id)}
              >
                <b>{entry.title}</b>
                {/* The dates always stand on their own line under the title, so no separator leads them. */}
                {entry.dateRange && (
                  <span>
                    {String(entry.dateRange.from).slice(0, 10)}
                    {' – '}
                    {String(entry.dateRange.to).slice(0, 10)}
                  </span>
                )}
              </button>
              <button
                type="button"
                class="remove"
                aria-label={t('home.remove_label')}
                title={t('home.remove_label')}
                onClick={(event) => remove(event, entry.id)}
              >
                ✕
              </button>
            </li>
          ))}
        </ul>
        {library.length === 0 && <p class="kv-empty">{t('home.empty')}</p>}
      </main>
    </div>
  );
}
