import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { importMediaResolver } from './importMedia';

describe('importMediaResolver', () => {
  let made: Blob[];
  beforeEach(() => {
    made = [];
    // jsdom has no object URLs; this records what the page would hand to the browser.
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: (blob: Blob) => (made.push(blob), `blob:test/${made.length}`) }));
  });
  afterEach(() => vi.unstubAllGlobals());

  const files = new Map([
    ['IMG-1.jpg', new TextEncoder().encode('jpeg')],
    ['VID-1.mkv', new TextEncoder().encode('mkv')],
  ]);

  it('answers by exact, case-sensitive name and counts the files', () => {
    const media = importMediaResolver(files);
    expect(media.size).toBe(2);
    expect([media.has('IMG-1.jpg'), media.has('img-1.jpg'), media.has('IMG-1')]).toStrictEqual([true, false, false]);
    expect(media.url('missing.jpg')).toBeUndefined();
    expect(made).toHaveLength(0);
  });

  it('makes one object URL per file on first request, typed by extension', async () => {
    const media = importMediaResolver(files);
    const first = media.url('IMG-1.jpg');
    expect(media.url('IMG-1.jpg')).toBe(first);
    expect(media.url('VID-1.mkv')).not.toBe(first);
    expect(made.map((b) => b.type)).toStrictEqual(['image/jpeg', 'application/octet-stream']);
    expect(await made[0].text()).toBe('jpeg');
  });
});
