import { describe, expect, it } from 'vitest';
import { BUILTIN_SKINS } from './builtinSkins';
import { COLOR_KEYS } from './keys';

const [classic, kivora] = BUILTIN_SKINS;
const HEX = /^#[0-9a-f]{6}$/;

describe('built-in skins', () => {
  it('have their palettes in order, with unique ids and their default among them', () => {
    expect(classic.palettes.map((p) => p.id)).toEqual(['claro', 'arena', 'cielo', 'menta', 'oscuro', 'carbon']);
    expect(kivora.palettes.map((p) => p.id)).toEqual(['crema', 'noche', 'amanecer', 'salvia', 'arena', 'tinta', 'bruma', 'oro-viejo']);
    expect(classic.palettes.map((p) => p.appearance).join()).toBe('light,light,light,light,dark,dark');
    expect(kivora.palettes.map((p) => p.appearance).join()).toBe('light,dark,light,light,light,dark,light,dark');
    for (const skin of BUILTIN_SKINS) {
      expect(skin.palettes.map((p) => p.id)).toContain(skin.defaultPalette);
    }
  });

  it('leave bubble border and chip colour to the stylesheet in every classic palette', () => {
    const expectedKeys = COLOR_KEYS.filter((k) => k !== 'bubble-border' && k !== 'chip-bg');
    for (const palette of classic.palettes) expect(Object.keys(palette.colors)).toEqual(expectedKeys);
  });

  it('give every kivorachat palette all fifteen colours and no doodle', () => {
    for (const palette of kivora.palettes) {
      expect(Object.keys(palette.colors)).toEqual([...COLOR_KEYS]);
      expect(palette.doodleOpacity).toBe(0);
    }
  });

  it('write every colour as lower-case hex except the header, which follows the main colour', () => {
    for (const palette of [...classic.palettes, ...kivora.palettes]) {
      for (const [key, value] of Object.entries(palette.colors)) {
        expect(value).toMatch(key === 'header-bg' ? /^var\(--wa-green\)$/ : HEX);
      }
    }
  });

  it.each([
    ['classic', 'claro', 'wa-bg', '#ece5dd'],
    ['classic', 'menta', 'wa-out', '#cdf0b4'],
    ['classic', 'oscuro', 'wa-link', '#53bdeb'],
    ['classic', 'carbon', 'doodle-color', '#ffffff'],
    ['kivorachat', 'crema', 'bubble-border', '#e4d9c7'],
    ['kivorachat', 'tinta', 'chip-bg', '#332f2a'],
    ['kivorachat', 'oro-viejo', 'wa-out', '#4a3f2c'],
  ])('%s %s has %s %s', (skinId, paletteId, key, value) => {
    const skin = BUILTIN_SKINS.find((s) => s.id === skinId)!;
    expect(skin.palettes.find((p) => p.id === paletteId)!.colors[key]).toBe(value);
  });

  it('give classic its doodle strengths and kivorachat its bubble metrics', () => {
    expect(classic.palettes.map((p) => p.doodleOpacity)).toEqual([0.045, 0.05, 0.05, 0.05, 0.05, 0.055]);
    expect(classic.metrics).toEqual({});
    expect(kivora.metrics).toEqual({ 'bubble-in-radius': 18, 'bubble-border-width': 1, 'bubble-blur': 0 });
  });

  it('keep palettes of one skin distinct', () => {
    for (const skin of BUILTIN_SKINS) {
      const looks = skin.palettes.map((p) => JSON.stringify([p.colors, p.doodleOpacity]));
      expect(new Set(looks).size).toBe(looks.length);
    }
  });
});
