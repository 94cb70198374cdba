// @vitest-environment node
/// <reference types="node" />
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { CATALOGUE, makeMedia } from '../../../tools/media/make-media.mjs';
import { containerLength, HEAD_BYTES, oggLength, TAIL_BYTES } from './containerLength';
import { lacksMp4Index } from './mp4Index';

let dir = '';
beforeAll(() => {
  dir = mkdtempSync(join(tmpdir(), 'kivora-media-'));
  makeMedia(dir);
}, 120_000);
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const bytesOf = (name: string) => new Uint8Array(readFileSync(join(dir, name)));
const ends = (bytes: Uint8Array) => [bytes.subarray(0, HEAD_BYTES), bytes.subarray(Math.max(0, bytes.length - TAIL_BYTES))] as const;
/** Where each page of a well-formed Ogg file starts. */
function pageStarts(bytes: Uint8Array): number[] {
  const starts = [];
  for (let at = 0; at < bytes.length;) {
    starts.push(at);
    const segments = bytes[at + 26];
    at += 27 + segments + bytes.subarray(at + 27, at + 27 + segments).reduce((sum, n) => sum + n, 0);
  }
  return starts;
}
const isOgg = (name: string) => /\.(opus|ogg)$/.test(name);

describe('length stated by the container', () => {
  // Ogg files state their length; other formats and broken files leave it to the engine.
  const cases = CATALOGUE.filter((file) => file.kind === 'audio' || file.kind === 'video').map((file) => [
    `${file.name} (${file.about})`, file.name, isOgg(file.name) && !file.broken ? file.seconds! : null,
  ] as const);

  it.each(cases)('%s', async (_, name, seconds) => {
    const bytes = bytesOf(name);
    const fromEnds = oggLength(...ends(bytes));
    const fromBlob = await containerLength(new Blob([bytes]));
    if (seconds === null) {
      expect([fromEnds, fromBlob]).toEqual([null, null]);
    } else {
      expect(fromEnds).toBeCloseTo(seconds, 2);
      expect(fromBlob).toBe(fromEnds);
    }
  });

  it('reads a file longer than the stretch it reads from the end', () => {
    expect(bytesOf('PTT-20240214-WA0018.opus').length).toBeGreaterThan(TAIL_BYTES);
  });

  it('skips a last page whose checksum fails and counts from the page before it', () => {
    const bytes = bytesOf('PTT-20240214-WA0001.opus');
    const pages = pageStarts(bytes);
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    // Opus counts at 48 kHz after the encoder's pre-skip, which OpusHead holds 10 bytes into the first page's body.
    const preSkip = view.getUint16(27 + bytes[26] + 10, true);
    const beforeLast = view.getUint32(pages[pages.length - 2] + 6, true);
    const damaged = bytes.slice();
    damaged[damaged.length - 1] ^= 0xff;
    expect(oggLength(...ends(damaged))).toBeCloseTo((beforeLast - preSkip) / 48000, 6);
    expect(oggLength(...ends(damaged))).toBeLessThan(oggLength(...ends(bytes))!);
  });

  it('ignores pages of another stream at the end', () => {
    const opus = bytesOf('PTT-20240214-WA0001.opus');
    const vorbis = bytesOf('AUD-20240214-WA0005.ogg');
    const chained = new Uint8Array([...opus, ...vorbis]);
    expect(oggLength(...ends(chained))).toBeCloseTo(3, 2);
  });
});

describe('MP4 index', () => {
  // Only an MP4 cut before its index lacks one; every other file, MP4 or not, is left to the engine.
  const cases = CATALOGUE.map((file) => [`${file.name} (${file.about})`, file.name, file.name === 'VID-20240214-WA0017.mp4'] as const);

  it.each(cases)('%s', async (_, name, lacks) => {
    expect(await lacksMp4Index(new Blob([bytesOf(name)]))).toBe(lacks);
  });

  it.each([
    ['cut inside a box header', (b: Uint8Array) => b.slice(0, 8 + 4)],
    ['cut inside the index', (b: Uint8Array) => b.slice(0, b.length - 100)],
    ['with its index box renamed', (b: Uint8Array) => renameBox(b, 'moov', 'xxxx')],
  ])('an MP4 %s lacks it', async (_, damage) => {
    expect(await lacksMp4Index(new Blob([damage(bytesOf('VID-20240214-WA0019.mp4'))]))).toBe(true);
  });
});

/** A copy of an MP4 with the first top-level box of one type given another type. */
function renameBox(bytes: Uint8Array, from: string, to: string): Uint8Array<ArrayBuffer> {
  const copy = bytes.slice();
  const view = new DataView(copy.buffer);
  for (let at = 0; at + 8 <= copy.length; at += view.getUint32(at)) {
    if (String.fromCharCode(...copy.subarray(at + 4, at + 8)) === from) {
      copy.set([...to].map((c) => c.charCodeAt(0)), at + 4);
      break;
    }
  }
  return copy;
}
