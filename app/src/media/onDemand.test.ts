import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { attachmentContent, photoUrlAt } from '../chat/AttachmentView';
import { fetchBlob } from '../chat/mediaSource';
import type { Attachment, MediaResolver } from '../records';
import { loadableUrl, onDemandUrl } from './onDemand';

describe('on-demand media', () => {
  let made: Blob[];
  beforeEach(() => {
    made = [];
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: (blob: Blob) => (made.push(blob), `blob:test/${made.length}`) }));
  });
  afterEach(() => vi.unstubAllGlobals());

  it('makes the file once, on the first ask, and gives one object URL for it', async () => {
    const make = vi.fn(() => Promise.resolve(new Blob(['photo'])));
    const url = onDemandUrl(make);
    expect(make).not.toHaveBeenCalled();
    const [a, b] = await Promise.all([loadableUrl(url), loadableUrl(url)]);
    expect([a, b, make.mock.calls.length, await (await fetchBlob(url)).text()]).toStrictEqual(['blob:test/1', 'blob:test/1', 1, 'photo']);
  });

  const photo: Attachment = { fileName: 'IMG-1.jpg', mediaKey: null, kind: 'image', omitted: false };
  const resolverFor = (url: string): MediaResolver => ({ has: () => true, url: () => url });

  it('gives a photo bubble its picture once made, and the gallery its on-demand address', async () => {
    const url = onDemandUrl(() => Promise.resolve(new Blob(['jpeg'])));
    const img = attachmentContent(photo, resolverFor(url), 'es') as HTMLImageElement;
    expect(img.getAttribute('src')).toBeNull();
    await vi.waitFor(() => expect(img.getAttribute('src')).toBe('blob:test/1'));
    expect(photoUrlAt(img)).toBe(url);
  });

  it('shows in place of a photo whose file could not be made that it could not be opened', async () => {
    const url = onDemandUrl(() => Promise.reject(new Error('invalid distance')));
    const bubble = document.createElement('div');
    bubble.append(attachmentContent(photo, resolverFor(url), 'es') as HTMLImageElement);
    await vi.waitFor(() => expect(bubble.textContent).toBe('📎 No se pudo abrir el archivo: IMG-1.jpg'));
    expect(bubble.querySelector('img')).toBeNull();
  });
});
