import { deflateSync } from 'fflate';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fetchBlob } from '../chat/mediaSource';
import { isOnDemand } from '../media/onDemand';
import { blobByteSource } from './byteSource';
import { importMediaResolver } from './importMedia';
import { buildZip } from './testZip';
import { readZipDirectory, type ZipEntry } from './zipArchive';
import { OVERSIZED_ENTRY } from './zipErrors';

describe('importMediaResolver', () => {
  let made: Blob[];
  beforeEach(() => {
    made = [];
    // jsdom has no object URLs; this records what the page would hand to the browser.
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: (blob: Blob) => (made.push(blob), `blob:test/${made.length}`) }));
  });
  afterEach(() => vi.unstubAllGlobals());

  async function resolver() {
    const zip = buildZip([
      { name: 'IMG-1.jpg', data: 'jpeg' },
      { name: 'VID-1.mkv', data: 'mkv' },
      { name: 'PTT-1.opus', data: 'opus '.repeat(50), method: 8 },
      { name: 'BOMB.jpg', data: 'x', payload: deflateSync(new Uint8Array(100_000)), method: 8, declaredSize: 10 },
    ]);
    const source = blobByteSource(new Blob([zip as BlobPart]));
    const entries = await readZipDirectory(source);
    return importMediaResolver(source, new Map(entries.map((e): [string, ZipEntry] => [e.name, e])));
  }

  it('answers by exact, case-sensitive name and counts the files', async () => {
    const media = await resolver();
    expect(media.size).toBe(4);
    expect([media.has('IMG-1.jpg'), media.has('img-1.jpg'), media.has('IMG-1')]).toStrictEqual([true, false, false]);
    expect(media.url('missing.jpg')).toBeUndefined();
    expect(made).toHaveLength(0);
  });

  it('makes one object URL per stored file on first request, a typed slice of the file', async () => {
    const media = await resolver();
    const first = media.url('IMG-1.jpg');
    expect(media.url('IMG-1.jpg')).toBe(first);
    expect(media.url('VID-1.mkv')).not.toBe(first);
    expect(made.map((b) => b.type)).toStrictEqual(['image/jpeg', 'application/octet-stream']);
    expect(await made[0].text()).toBe('jpeg');
  });

  it('inflates a deflated file only when it is first fetched', async () => {
    const media = await resolver();
    const url = media.url('PTT-1.opus') ?? '';
    expect([isOnDemand(url), media.url('PTT-1.opus')]).toStrictEqual([true, url]);
    const file = await fetchBlob(url);
    expect([file.type, await file.text()]).toStrictEqual(['audio/ogg', 'opus '.repeat(50)]);
    expect(await fetchBlob(url)).toBe(file);
  });

  it('refuses a deflated file that grows past its declared size when it is shown', async () => {
    const media = await resolver();
    await expect(fetchBlob(media.url('BOMB.jpg') ?? '')).rejects.toThrow(OVERSIZED_ENTRY);
  });
});
