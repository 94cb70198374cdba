import { deflateSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { blobByteSource, memoryByteSource, type ByteSource } from './byteSource';
import { buildZip, rejectionOf } from './testZip';
import { readZipDirectory } from './zipArchive';
import { readEntryBlob, readEntryBytes } from './zipEntryData';
import { DAMAGED_ZIP, OVERSIZED_ENTRY, TRUNCATED_ZIP } from './zipErrors';

const enc = new TextEncoder();
const text = (b: Uint8Array) => new TextDecoder().decode(b);
const CAP = 2 ** 30;

async function listing(zip: Uint8Array) {
  const source = memoryByteSource(zip);
  const entries = await readZipDirectory(source);
  return Promise.all(entries.map(async (e) => [e.name, text(await readEntryBytes(source, e, CAP))]));
}

/** The first entry's bytes, read whole. */
async function firstEntry(zip: Uint8Array, cap = CAP) {
  const source = memoryByteSource(zip);
  const [entry] = await readZipDirectory(source);
  return readEntryBytes(source, entry, cap);
}

/** Offset of the first central directory entry. */
const centralAt = (zip: Uint8Array) => zip.findIndex((_, i) => zip[i] === 0x50 && zip[i + 1] === 0x4b && zip[i + 2] === 1 && zip[i + 3] === 2);
const patch32 = (zip: Uint8Array, at: number, value: number) => {
  const copy = zip.slice();
  new DataView(copy.buffer).setUint32(at, value, true);
  return copy;
};
const patch16 = (zip: Uint8Array, at: number, value: number) => {
  const copy = zip.slice();
  new DataView(copy.buffer).setUint16(at, value, true);
  return copy;
};

/**
 * A ZIP64 archive as it would lie `by` bytes into a file of zeros: its offsets moved by `by`, the zeros
 * before it never held anywhere.
 */
function placedAt(zip: Uint8Array, by: number): ByteSource {
  const bytes = zip.slice();
  const view = new DataView(bytes.buffer);
  const move = (at: number) => view.setBigUint64(at, view.getBigUint64(at, true) + BigInt(by), true);
  for (let at = centralAt(bytes); view.getUint32(at, true) === 0x02014b50; ) {
    const nameLength = view.getUint16(at + 28, true);
    move(at + 46 + nameLength + 4 + 16);
    at += 46 + nameLength + view.getUint16(at + 30, true);
  }
  const locator = bytes.length - 22 - 20;
  const record = Number(view.getBigUint64(locator + 8, true));
  move(record + 48);
  move(locator + 8);
  return {
    size: by + bytes.length,
    read: async (offset, length) => {
      const out = new Uint8Array(length);
      const from = Math.max(offset, by);
      out.set(bytes.subarray(from - by, offset + length - by), from - offset);
      return out;
    },
  };
}

describe('readZipDirectory', () => {
  const ENTRIES = [
    { name: 'chat/_chat.txt', data: '[1/2/21, 10:00] A: hola\n'.repeat(50), method: 8 },
    { name: 'media/', data: '' },
    { name: 'media/IMG-1.jpg', data: 'jpeg bytes' },
    { name: 'año ñ.txt', data: 'ü', method: 8 },
  ];
  const EXPECTED = ENTRIES.map((e) => [e.name, e.data]);

  it.each([
    ['stored and deflated entries, in directory order', {}],
    ['ZIP64 end records and extra fields', { zip64: true }],
    ['an archive comment before which the end record is found', { comment: 'x'.repeat(1000) }],
  ])('%s', async (_, options) => {
    expect(await listing(buildZip(ENTRIES, options))).toStrictEqual(EXPECTED);
  });

  it('takes offsets past 4 GB from the ZIP64 records and extra field', async () => {
    const source = placedAt(buildZip([{ name: 'IMG.jpg', data: 'far' }, { name: '_chat.txt', data: 'hola', method: 8 }], { zip64: true }), 5 * 2 ** 30);
    const entries = await readZipDirectory(source);
    expect(entries.map((e) => e.dataOffset > 5 * 2 ** 30)).toStrictEqual([true, true]);
    expect(await Promise.all(entries.map(async (e) => text(await readEntryBytes(source, e, CAP))))).toStrictEqual(['far', 'hola']);
  });

  it('reads an archive with no entries as empty', async () => {
    expect(await readZipDirectory(memoryByteSource(buildZip([])))).toStrictEqual([]);
  });

  it('decodes names without the UTF-8 flag byte by byte', async () => {
    const latin = new Uint8Array([0x66, 0xf1, 0xe9, 0x2e, 0x6a, 0x70, 0x67]);
    const entries = await readZipDirectory(
      memoryByteSource(buildZip([{ name: latin }, { name: enc.encode('ñ.jpg') }, { name: 'é.jpg', utf8Flag: true }])),
    );
    expect(entries.map((e) => e.name)).toStrictEqual(['f\u00f1\u00e9.jpg', '\u00c3\u00b1.jpg', 'é.jpg']);
  });

  it('finds the data after a local extra field the directory does not repeat', async () => {
    const zip = buildZip([
      { name: 'a.txt', data: 'first', localExtra: new Uint8Array(900) },
      { name: 'b.txt', data: 'second', method: 8, localExtra: new Uint8Array(40) },
    ]);
    expect(await listing(zip)).toStrictEqual([['a.txt', 'first'], ['b.txt', 'second']]);
  });

  it('reads the directory without reading the files in it', async () => {
    const video = new Uint8Array(5 * 2 ** 20);
    const zip = buildZip([{ name: '_chat.txt', data: 'hola' }, { name: 'VID.mp4', data: video }, { name: 'IMG.jpg', data: 'jpg' }]);
    let read = 0;
    const source = memoryByteSource(zip);
    const counting: ByteSource = { size: source.size, read: (o, l) => ((read += l), source.read(o, l)) };
    const entries = await readZipDirectory(counting);
    expect(entries.map((e) => e.name)).toStrictEqual(['_chat.txt', 'VID.mp4', 'IMG.jpg']);
    expect(read).toBeLessThan(2 ** 20);
  });

  const zip = buildZip([{ name: 'a.txt', data: 'x'.repeat(100) }, { name: 'b.txt', data: 'y' }]);
  const end = zip.length - 22;
  it.each([
    ['no end record: not a ZIP', enc.encode('just some text, not an archive at all'), 'invalid zip data'],
    ['shorter than an end record', new Uint8Array([0x50, 0x4b, 5, 6]), 'invalid zip data'],
    ['ZIP64 fields without the extra field', buildZip([{ name: 'a', data: 'x' }], { zip64: true, omitZip64Extra: true }), 'invalid zip data'],
    ['an unknown method', buildZip([{ name: 'a.txt', data: 'x', method: 12 }]), 'unknown compression type 12'],
    ['an archive cut short', zip.subarray(0, 60), TRUNCATED_ZIP],
    ['a directory that points past the end', patch32(zip, end + 16, zip.length + 100), DAMAGED_ZIP],
    ['more entries than the directory holds', patch16(patch16(zip, end + 8, 900), end + 10, 900), DAMAGED_ZIP],
    ['one entry more than the directory lists', patch16(zip, end + 10, 3), DAMAGED_ZIP],
    ['an entry whose data lies outside the file', patch32(zip, centralAt(zip) + 42, zip.length - 10), DAMAGED_ZIP],
    ['an entry larger than the file', patch32(zip, centralAt(zip) + 20, 2 ** 31), DAMAGED_ZIP],
    ['a local header that is not one', patch32(zip, 0, 0x12345678), DAMAGED_ZIP],
    ['a name running past the directory', patch16(zip, centralAt(zip) + 46 + 5 + 28, 60_000), DAMAGED_ZIP],
    ['a ZIP64 locator pointing past its end records', patch32(buildZip([{ name: 'a', data: 'x' }], { zip64: true }), buildZip([{ name: 'a', data: 'x' }], { zip64: true }).length - 22 - 12, 10_000), DAMAGED_ZIP],
  ])('fails on %s with the text the user sees', async (_, bytes, message) => {
    expect(await rejectionOf(() => readZipDirectory(memoryByteSource(bytes)))).toBe(message);
  });

  it('does not look further back than the longest possible comment', async () => {
    // What follows the archive hides its end record: the file reads as an archive that was cut short.
    const padded = new Uint8Array(zip.length + 65_537);
    padded.set(zip);
    expect(await rejectionOf(() => readZipDirectory(memoryByteSource(padded)))).toBe(TRUNCATED_ZIP);
  });
});

describe('reading an entry', () => {
  const damaged = deflateSync(enc.encode('some text '.repeat(100)));
  it.each([
    ['a truncated DEFLATE stream', { payload: damaged.subarray(0, 10), data: 'x'.repeat(1000) }, 'unexpected EOF'],
    ['a reserved block type', { payload: new Uint8Array([0xff, 0xff]) }, 'invalid block type'],
    ['a bad dynamic code table', { payload: new Uint8Array([4, 0, 0, 0]) }, 'invalid length/literal'],
    ['a distance code that does not exist', { payload: new Uint8Array([2, 1, 0, 0]) }, 'invalid distance'],
  ])('fails on %s with the inflater\'s text', async (_, entry, message) => {
    expect(await rejectionOf(() => firstEntry(buildZip([{ name: 'a', data: 'x', method: 8, ...entry }])))).toBe(message);
  });

  // 32 MB of zeros deflate to some 32 KB: a small file that claims to be small and is not.
  const bomb = deflateSync(new Uint8Array(32 * 2 ** 20));
  it.each([
    ['inflates past its declared size', { data: 'x', payload: bomb, declaredSize: 1000 }, CAP],
    ['inflates past the cap', { data: 'x', payload: bomb, declaredSize: 32 * 2 ** 20 }, 2 ** 20],
    ['declares more than the cap', { data: 'x'.repeat(100), declaredSize: 2 ** 21 }, 2 ** 20],
    ['declares more than DEFLATE can make of its data', { data: 'x'.repeat(100), declaredSize: 2 ** 29 }, CAP],
  ])('fails on an entry that %s', async (_, entry, cap) => {
    expect(await rejectionOf(() => firstEntry(buildZip([{ name: 'a', method: 8, ...entry }]), cap))).toBe(OVERSIZED_ENTRY);
  });

  it('gives a stored entry of a file as a typed slice of it and inflates a deflated one', async () => {
    const zip = buildZip([{ name: 'v.mp4', data: 'stored video' }, { name: 'p.jpg', data: 'deflated photo'.repeat(20), method: 8 }]);
    const source = blobByteSource(new Blob([zip as BlobPart]));
    const [stored, deflated] = await readZipDirectory(source);
    const video = await readEntryBlob(source, stored, 'video/mp4', CAP);
    const photo = await readEntryBlob(source, deflated, 'image/jpeg', CAP);
    expect([video.type, await video.text()]).toStrictEqual(['video/mp4', 'stored video']);
    expect([photo.type, await photo.text()]).toStrictEqual(['image/jpeg', 'deflated photo'.repeat(20)]);
  });
});
