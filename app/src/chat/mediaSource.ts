// Audio and video sources. The desktop web view cannot play media from the memory's own URL
// scheme, so such files are fetched once and played from an object URL; URLs that media
// elements understand (http(s), blob, data, file, relative) are used as they are.

import { isOnDemand, onDemandFile } from '../media/onDemand';
import { lacksMp4Index, type RangedBytes } from './mp4Index';

const PLAYABLE_SCHEMES = new Set(['http:', 'https:', 'blob:', 'data:', 'file:']);

export function playsDirectly(url: string): boolean {
  const scheme = /^([a-z][a-z0-9+.-]*:)/i.exec(url);
  return scheme === null || PLAYABLE_SCHEMES.has(scheme[1].toLowerCase());
}

/** Whether the page already holds the bytes behind `url`, so reading them costs no transfer. */
export function heldInPage(url: string): boolean {
  return !playsDirectly(url) || /^blob:/i.test(url);
}

/** The bytes at `url`. */
export async function fetchBlob(url: string): Promise<Blob> {
  if (isOnDemand(url)) return onDemandFile(url);
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${response.status}`);
  return response.blob();
}

/**
 * Whether a file is one no engine can play, found before any engine is given it: an empty file
 * (Chromium logs a failed range request for one) or an MP4 cut before its index (WebKit waits for
 * the rest of it forever).
 */
export async function knownUnplayable(file: Blob): Promise<boolean> {
  return file.size === 0 || lacksMp4Index(file).catch(() => false);
}

/** The bytes of `length` from `from` at an http(s) URL and the file's size, or null when the server answers no range. */
async function rangeAt(url: string, from: number, length: number): Promise<{ view: DataView; size: number } | null> {
  const response = await fetch(url, { headers: { Range: `bytes=${from}-${from + length - 1}` } });
  const total = /\/(\d+)$/.exec(response.headers.get('content-range') ?? '');
  if (response.status !== 206 || total === null) return null;
  return { view: new DataView(await response.arrayBuffer()), size: Number(total[1]) };
}

/**
 * Whether the file behind a URL that the engine plays as it is (the desktop's media server) is an MP4
 * cut before its index, read by a few ranged requests. False when that cannot be told.
 */
export async function knownUnplayableAt(url: string): Promise<boolean> {
  if (!/^https?:/i.test(url)) return false;
  try {
    const first = await rangeAt(url, 0, 16);
    if (first === null) return false;
    const bytes: RangedBytes = {
      size: first.size,
      at: async (from, length) => {
        if (from === 0 && length <= first.view.byteLength) return first.view;
        const stretch = await rangeAt(url, from, length);
        if (stretch === null) throw new Error('no range');
        return stretch.view;
      },
    };
    return await lacksMp4Index(bytes);
  } catch {
    return false;
  }
}
