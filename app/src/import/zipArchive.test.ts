import { deflateSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { buildZip, failureOf } from './testZip';
import { readZipEntries } from './zipArchive';

const text = (b: Uint8Array) => new TextDecoder().decode(b);
const listing = (zip: Uint8Array) => readZipEntries(zip).map((e) => [e.name, text(e.data)]);

describe('readZipEntries', () => {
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
  ])('%s', (_, options) => {
    expect(listing(buildZip(ENTRIES, options))).toStrictEqual(EXPECTED);
  });

  it('reads an archive with no entries as empty', () => {
    expect(readZipEntries(buildZip([]))).toStrictEqual([]);
  });

  it('decodes names without the UTF-8 flag byte by byte', () => {
    const latin = new Uint8Array([0x66, 0xf1, 0xe9, 0x2e, 0x6a, 0x70, 0x67]);
    const utf8Bytes = new TextEncoder().encode('ñ.jpg');
    const names = readZipEntries(
      buildZip([{ name: latin }, { name: utf8Bytes }, { name: 'é.jpg', utf8Flag: true }]),
    ).map((e) => e.name);
    expect(names).toStrictEqual(['f\u00f1\u00e9.jpg', '\u00c3\u00b1.jpg', 'é.jpg']);
  });

  it('keeps only the stated size when an entry inflates to more', () => {
    const zip = buildZip([{ name: 'a.txt', data: 'abcdef', method: 8 }]);
    const shrunk = zip.slice();
    // Uncompressed size field of the central entry.
    const central = shrunk.findIndex((_, i) => shrunk[i] === 0x50 && shrunk[i + 1] === 0x4b && shrunk[i + 2] === 1);
    new DataView(shrunk.buffer).setUint32(central + 24, 3, true);
    expect(listing(shrunk)).toStrictEqual([['a.txt', 'abc']]);
  });

  const damaged = deflateSync(new TextEncoder().encode('some text '.repeat(100)));
  it.each([
    ['no end record: not a ZIP', new TextEncoder().encode('just some text, not an archive at all'), 'invalid zip data'],
    ['shorter than an end record', new Uint8Array([0x50, 0x4b, 5, 6]), 'invalid zip data'],
    ['ZIP64 fields without the extra field', buildZip([{ name: 'a', data: 'x' }], { zip64: true, omitZip64Extra: true }), 'invalid zip data'],
    ['an unknown method', buildZip([{ name: 'a.txt', data: 'x', method: 12 }]), 'unknown compression type 12'],
    ['a truncated DEFLATE stream', buildZip([{ name: 'a', data: 'x'.repeat(1000), method: 8, payload: damaged.subarray(0, 10) }]), 'unexpected EOF'],
    ['a reserved block type', buildZip([{ name: 'a', data: 'x', method: 8, payload: new Uint8Array([0xff, 0xff]) }]), 'invalid block type'],
    ['a bad dynamic code table', buildZip([{ name: 'a', data: 'x', method: 8, payload: new Uint8Array([4, 0, 0, 0]) }]), 'invalid length/literal'],
    ['a distance code that does not exist', buildZip([{ name: 'a', data: 'x', method: 8, payload: new Uint8Array([2, 1, 0, 0]) }]), 'invalid distance'],
  ])('fails on %s with the text the user sees', (_, zip, message) => {
    expect(failureOf(() => readZipEntries(zip))).toBe(message);
  });

  it('fails as invalid data when the end record points past the end of the archive', () => {
    const zip = buildZip([{ name: 'a.txt', data: 'x' }]);
    new DataView(zip.buffer).setUint32(zip.length - 6, zip.length + 100, true);
    expect(failureOf(() => readZipEntries(zip))).toBe('invalid zip data');
  });

  it('does not look further back than the longest possible comment', () => {
    const zip = buildZip([{ name: 'a.txt', data: 'x' }]);
    const padded = new Uint8Array(zip.length + 65_537);
    padded.set(zip);
    expect(failureOf(() => readZipEntries(padded))).toBe('invalid zip data');
  });
});
