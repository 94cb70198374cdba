// The stand-alone importer: pick a WhatsApp export ZIP, read it here on the device, hand over the result.
import { useState } from 'preact/hooks';
import { importExportFile, type ImportResult } from '../import/exportArchive';
import { isZipFile, useFileDrop } from '../dragDrop';

export const IMPORT_TEXTS = {
  heading: 'KivoraChat',
  intro: 'Abre tu exportación de WhatsApp y vuelve a vivir la conversación.',
  drop: '📦 Selecciona el archivo .zip exportado',
  busy: 'Procesando la conversación…',
  note: 'Todo se procesa en tu dispositivo. Nada se sube a internet.',
  failed: 'No se pudo abrir el archivo.',
} as const;

// Parsing the chat holds the page's only thread; this pause lets the busy text be drawn first.
const PAINT_PAUSE_MS = 30;

export interface ImportScreenProps {
  onLoaded: (result: ImportResult) => void;
}

export function ImportScreen({ onLoaded }: ImportScreenProps) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const importFile = async (file: File) => {
    setBusy(true);
    setError(null);
    const pause = new Promise((resolve) => setTimeout(resolve, PAINT_PAUSE_MS));
    try {
      onLoaded(await importExportFile(file, pause));
    } catch (failure) {
      const message = failure instanceof Error ? failure.message : '';
      setError(message !== '' ? message : IMPORT_TEXTS.failed);
      setBusy(false);
    }
  };

  const onChange = (event: Event) => {
    const file = (event.currentTarget as HTMLInputElement).files?.[0];
    if (file) void importFile(file);
  };

  // A dropped archive is imported as a picked one; none is taken while busy, as the zone is hidden.
  useFileDrop(isZipFile, (file) => void importFile(file), !busy);

  return (
    <div class="import">
      <div class="import-card">
        <h1>{IMPORT_TEXTS.heading}</h1>
        <p>{IMPORT_TEXTS.intro}</p>
        {busy ? (
          <div class="import-busy">{IMPORT_TEXTS.busy}</div>
        ) : (
          <label class="import-drop">
            <input type="file" accept=".zip,application/zip" hidden onChange={onChange} />
            {IMPORT_TEXTS.drop}
          </label>
        )}
        {error !== null ? <div class="import-error">{error}</div> : null}
        <p class="import-note">{IMPORT_TEXTS.note}</p>
      </div>
    </div>
  );
}
