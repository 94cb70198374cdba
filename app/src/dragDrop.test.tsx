import { act, render } from '@testing-library/preact';
import { describe, expect, it, vi } from 'vitest';
import { acceptedFile, carriesFiles, isMemoryFile, isZipFile, useFileDrop } from './dragDrop';

/** jsdom has no DataTransfer; the part the page reads is this. */
function transfer(files: File[], types = ['Files']): DataTransfer {
  return { types, files } as unknown as DataTransfer;
}

function dragEvent(type: string, data: DataTransfer): Event {
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'dataTransfer', { value: data });
  return event;
}

const memory = new File([new Uint8Array([1, 2, 3])], 'Nosotros.KIVORA');
const zip = new File(['PK'], 'WhatsApp Chat con Ana.zip');
const typedZip = new File(['PK'], 'export', { type: 'application/zip' });
const note = new File(['hola'], 'notas.txt', { type: 'text/plain' });

describe('file kinds', () => {
  it.each([
    ['Nosotros.KIVORA', memory, true, false],
    ['a .zip by name', zip, false, true],
    ['a zip by type', typedZip, false, true],
    ['a text file', note, false, false],
    ['a name that is only the extension word', new File([''], 'kivora'), false, false],
  ])('%s', (_name, file, memoryFile, zipFile) => {
    expect(isMemoryFile(file)).toBe(memoryFile);
    expect(isZipFile(file)).toBe(zipFile);
  });
});

describe('dropped files', () => {
  it('takes the first accepted file and tells file drags from text drags', () => {
    expect(acceptedFile(transfer([note, zip, typedZip]), isZipFile)).toBe(zip);
    expect(acceptedFile(transfer([note]), isZipFile)).toBeNull();
    expect(acceptedFile(null, isZipFile)).toBeNull();
    expect(carriesFiles(transfer([memory]))).toBe(true);
    expect(carriesFiles(transfer([], ['text/plain']))).toBe(false);
    expect(carriesFiles(null)).toBe(false);
  });
});

describe('useFileDrop', () => {
  function Target(props: { onFile: (file: File) => void; ready: boolean }) {
    useFileDrop(isMemoryFile, props.onFile, props.ready);
    return null;
  }

  it('hands on an accepted file and keeps the web view from opening any dropped file', () => {
    const onFile = vi.fn();
    const view = render(<Target onFile={onFile} ready />);
    const over = dragEvent('dragover', transfer([memory]));
    window.dispatchEvent(over);
    expect(over.defaultPrevented).toBe(true);
    const drop = dragEvent('drop', transfer([note, memory]));
    window.dispatchEvent(drop);
    expect(drop.defaultPrevented).toBe(true);
    expect(onFile).toHaveBeenCalledExactlyOnceWith(memory);
    const other = dragEvent('drop', transfer([note]));
    window.dispatchEvent(other);
    expect(other.defaultPrevented).toBe(true);
    expect(onFile).toHaveBeenCalledTimes(1);
    act(() => view.unmount());
    window.dispatchEvent(dragEvent('drop', transfer([memory])));
    expect(onFile).toHaveBeenCalledTimes(1);
  });

  it('ignores drops while busy and leaves drags of text alone', () => {
    const onFile = vi.fn();
    const view = render(<Target onFile={onFile} ready={false} />);
    window.dispatchEvent(dragEvent('drop', transfer([memory])));
    expect(onFile).not.toHaveBeenCalled();
    view.rerender(<Target onFile={onFile} ready />);
    const text = dragEvent('drop', transfer([], ['text/plain']));
    window.dispatchEvent(text);
    expect(text.defaultPrevented).toBe(false);
    window.dispatchEvent(dragEvent('drop', transfer([memory])));
    expect(onFile).toHaveBeenCalledTimes(1);
    act(() => view.unmount());
  });
});
