import { cleanup, render, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ImportResult } from '../import/exportArchive';
import { buildZip } from '../import/testZip';
import { dropFiles } from '../testing/dropFiles';
import { ImportScreen, IMPORT_TEXTS } from './ImportScreen';

const CHAT = '[1/2/21, 10:00] Ana: hola\n[1/2/21, 10:01] Ana: <attached: a.jpg>';

beforeEach(() => {
  vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: () => 'blob:test' }));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('dropping an export archive onto the import screen', () => {
  it('imports it as the file picker does: busy text first, then the result', async () => {
    const onLoaded = vi.fn<(result: ImportResult) => void>();
    const { container } = render(<ImportScreen onLoaded={onLoaded} />);
    const zip = new File([buildZip([{ name: '_chat.txt', data: CHAT }, { name: 'a.jpg', data: 'j' }]) as BlobPart], 'WhatsApp Chat.zip');
    const event = dropFiles([zip]);
    expect(event.defaultPrevented).toBe(true);
    expect(container.querySelector('.import-busy')?.textContent).toBe(IMPORT_TEXTS.busy);
    await waitFor(() => expect(onLoaded).toHaveBeenCalledTimes(1));
    expect(onLoaded.mock.calls[0][0].report).toStrictEqual({ mediaFiles: 1, resolved: 1, missing: [], omitted: 0 });
  });

  it('shows the import\u2019s own failure text and takes a new drop afterwards', async () => {
    const onLoaded = vi.fn();
    const { container } = render(<ImportScreen onLoaded={onLoaded} />);
    dropFiles([new File(['no es un zip'], 'roto.zip')]);
    await waitFor(() => expect(container.querySelector('.import-error')?.textContent).toBe('invalid zip data'));
    expect(container.querySelector('.import-drop')).not.toBeNull();
    dropFiles([new File([buildZip([{ name: '_chat.txt', data: CHAT }]) as BlobPart], 'otra.zip')]);
    await waitFor(() => expect(onLoaded).toHaveBeenCalledTimes(1));
  });

  it('ignores files that are not archives and drops made while busy', async () => {
    const onLoaded = vi.fn();
    const { container } = render(<ImportScreen onLoaded={onLoaded} />);
    dropFiles([new File(['hola'], 'chat.txt', { type: 'text/plain' })]);
    expect(container.querySelector('.import-busy')).toBeNull();
    dropFiles([new File([buildZip([{ name: '_chat.txt', data: CHAT }]) as BlobPart], 'a.zip')]);
    dropFiles([new File([buildZip([{ name: '_chat.txt', data: CHAT }]) as BlobPart], 'b.zip')]);
    await waitFor(() => expect(onLoaded).toHaveBeenCalledTimes(1));
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(onLoaded).toHaveBeenCalledTimes(1);
  });
});
