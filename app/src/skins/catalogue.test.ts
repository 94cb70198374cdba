import { describe, expect, it } from 'vitest';
import type { ThemeDescriptor } from '../records';
import { allSkins, findCarriedTheme, findSkin, isBuiltinSkin, normaliseCarriedThemes, skinOptions } from './catalogue';
import { testPalette, testTheme } from './testThemes';

const fakeClassic = testTheme('classic', [testPalette('p', 'light')], { scene: { html: '<p>x</p>', css: '' } });
const garden = testTheme('garden', [testPalette('day', 'light')]);

describe('skin catalogue', () => {
  it('knows exactly the two built-in skins', () => {
    expect(['classic', 'kivorachat', 'garden', 'classic-dark', ''].map(isBuiltinSkin)).toEqual([true, true, false, false, false]);
  });

  it('lists built-in skins first, then carried themes in their order', () => {
    expect(allSkins([garden, fakeClassic]).map((s) => s.id)).toEqual(['classic', 'kivorachat', 'garden', 'classic']);
    expect(skinOptions([garden])).toEqual([
      { id: 'classic', label: 'Clásico', hint: 'Claro y familiar' },
      { id: 'kivorachat', label: 'KivoraChat', hint: 'Cálido y sereno' },
      { id: 'garden', label: 'garden', hint: 'garden hint' },
    ]);
  });

  it('hides a carried theme named like a built-in from findSkin but not from findCarriedTheme', () => {
    expect(findSkin('classic', [fakeClassic])?.label).toBe('Clásico');
    expect(findCarriedTheme('classic', [fakeClassic])).toBe(fakeClassic);
    expect(skinOptions([fakeClassic]).filter((o) => o.id === 'classic')).toHaveLength(2);
    expect(findCarriedTheme('kivorachat', [])).toBeUndefined();
    expect(findSkin('nothing', [garden])).toBeUndefined();
  });

  it('normalises carried themes to the descriptor fields', () => {
    const sent = { ...garden, metrics: undefined, scene: undefined, extra: 'dropped' } as unknown as ThemeDescriptor;
    expect(normaliseCarriedThemes([sent])).toEqual([{ ...garden, metrics: {}, scene: null }]);
    expect(normaliseCarriedThemes(undefined)).toEqual([]);
  });
});
