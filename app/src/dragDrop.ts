// Files dropped onto the window. The page takes over every file drag, so a file dropped
// anywhere is never opened by the web view itself; only the first file that the screen accepts
// is handed on, and only while the screen is ready for it.
import { useLayoutEffect, useRef } from 'preact/hooks';

/** True when a drag carries files (and not, say, selected text). */
export function carriesFiles(transfer: DataTransfer | null): boolean {
  return transfer !== null && Array.from(transfer.types ?? []).includes('Files');
}

/** The first dropped file that `accepts` takes, or null. */
export function acceptedFile(transfer: DataTransfer | null, accepts: (file: File) => boolean): File | null {
  if (!transfer) return null;
  for (const file of Array.from(transfer.files ?? [])) {
    if (accepts(file)) return file;
  }
  return null;
}

function extension(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot === -1 ? '' : name.slice(dot + 1).toLowerCase();
}

/** Memory files, by name, as the open dialog filters them. */
export function isMemoryFile(file: File): boolean {
  return extension(file.name) === 'kivora';
}

/** What the library keeps: memory files, and WhatsApp exports as a ZIP or a bare chat text. */
export function isLibraryFile(file: File): boolean {
  return isMemoryFile(file) || isZipFile(file) || extension(file.name) === 'txt';
}

/** Export archives, as the import screen's file input accepts them: by name or by type. */
export function isZipFile(file: File): boolean {
  return extension(file.name) === 'zip' || file.type === 'application/zip';
}

/**
 * While mounted, lets files be dropped onto the window: `onFile` gets the first accepted file of a
 * drop while `ready` holds; any other dropped file is ignored.
 */
export function useFileDrop(accepts: (file: File) => boolean, onFile: (file: File) => void, ready: boolean): void {
  const latest = useRef({ accepts, onFile, ready });
  latest.current = { accepts, onFile, ready };

  // A layout effect, so that the listeners are gone as soon as the screen is.
  useLayoutEffect(() => {
    const onDragOver = (event: DragEvent) => {
      if (!carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      if (event.dataTransfer) event.dataTransfer.dropEffect = latest.current.ready ? 'copy' : 'none';
    };
    const onDrop = (event: DragEvent) => {
      if (!carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      const { accepts: take, onFile: hand, ready: open } = latest.current;
      const file = open ? acceptedFile(event.dataTransfer, take) : null;
      if (file) hand(file);
    };
    window.addEventListener('dragover', onDragOver);
    window.addEventListener('drop', onDrop);
    return () => {
      window.removeEventListener('dragover', onDragOver);
      window.removeEventListener('drop', onDrop);
    };
  }, []);
}
