import { describe, expect, it } from 'vitest';
import type { Manifest } from '../records';
import { buildEntry, entryTitle } from './entry';

function manifest(fields: Partial<Manifest>): Manifest {
  return { title: '', displayName: '', meSender: 'Ana', participants: ['Ana', 'Luis'], ...fields };
}

describe('library entry', () => {
  it.each([
    ['title when present', { title: 'Nosotros', displayName: 'Luis' }, 'Nosotros'],
    ['display name when the title is empty', { title: '', displayName: 'Luis' }, 'Luis'],
    ['"Kivora" when both are empty', { title: '', displayName: '' }, 'Kivora'],
    ['display name when the title is not a text', { title: 7 as unknown as string, displayName: 'Luis' }, 'Luis'],
  ])('takes the %s', (_name, fields, expected) => {
    expect(entryTitle(manifest(fields))).toBe(expected);
  });

  it('stores its members in index order with the import time in UTC milliseconds', () => {
    const dateRange = { from: '2021-03-04T10:00:00', to: '2023-01-02T08:30:00' };
    const entry = buildEntry('00ff00ff00ff00ff', manifest({ title: 'Nosotros', dateRange }), new Date(Date.UTC(2024, 4, 6, 7, 8, 9, 5)));
    expect(JSON.stringify(entry)).toBe(
      '{"id":"00ff00ff00ff00ff","title":"Nosotros","dateRange":{"from":"2021-03-04T10:00:00","to":"2023-01-02T08:30:00"},'
        + '"file":"kivoras/00ff00ff00ff00ff.kivora","addedAt":"2024-05-06T07:08:09.005Z"}',
    );
  });

  it('has no dateRange member when the manifest has none', () => {
    const entry = buildEntry('0123456789abcdef', manifest({ title: 'Sin fechas' }), new Date(0));
    expect(Object.keys(entry)).toEqual(['id', 'title', 'file', 'addedAt']);
    expect(entry.addedAt).toBe('1970-01-01T00:00:00.000Z');
  });
});
