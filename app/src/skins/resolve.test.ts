import { describe, expect, it } from 'vitest';
import type { ThemeDescriptor } from '../records';
import { findSkin } from './catalogue';
import { resolvePalette, resolveSkin } from './resolve';
import { testPalette, testTheme } from './testThemes';

const night = testTheme('night', [testPalette('dusk', 'dark'), testPalette('midnight', 'dark')], { defaultPalette: 'midnight' });
const garden = testTheme('garden', [testPalette('day', 'light'), testPalette('evening', 'dark')]);

describe('resolveSkin', () => {
  const cases: Array<[string, Parameters<typeof resolveSkin>[0], ReturnType<typeof resolveSkin>]> = [
    ['nothing stored or asked', { carried: [] }, { skin: 'classic' }],
    ['saved built-in skin', { savedSkin: 'kivorachat', manifestSkin: 'classic-dark', carried: [] }, { skin: 'kivorachat' }],
    ['saved carried theme', { savedSkin: 'garden', carried: [garden] }, { skin: 'garden' }],
    ['legacy manifest value', { manifestSkin: 'classic-dark', carried: [] }, { skin: 'classic', palettePreference: 'oscuro' }],
    ['legacy value when saved is unknown', { savedSkin: 'gone', manifestSkin: 'classic-dark', carried: [] }, { skin: 'classic', palettePreference: 'oscuro' }],
    ['saved legacy value is not a skin', { savedSkin: 'classic-dark', carried: [] }, { skin: 'classic' }],
    ['saved legacy value falls to the manifest', { savedSkin: 'classic-dark', manifestSkin: 'kivorachat', carried: [] }, { skin: 'kivorachat' }],
    ['manifest names a carried theme', { manifestSkin: 'garden', carried: [garden] }, { skin: 'garden' }],
    ['manifest names a theme the host left out', { manifestSkin: 'broken', carried: [garden] }, { skin: 'classic' }],
    ['saved theme no longer carried', { savedSkin: 'garden', manifestSkin: 'night', carried: [night] }, { skin: 'night' }],
    ['empty saved skin', { savedSkin: '', manifestSkin: 'kivorachat', carried: [] }, { skin: 'kivorachat' }],
    ['saved skin that is not text', { savedSkin: 7, carried: [] }, { skin: 'classic' }],
  ];
  it.each(cases)('%s', (_name, input, expected) => {
    expect(resolveSkin(input)).toEqual(expected);
  });
});

describe('resolvePalette', () => {
  const classic = findSkin('classic', [])!;
  const kivora = findSkin('kivorachat', [])!;
  const bare: ThemeDescriptor = testTheme('bare', []);
  const cases: Array<[string, Parameters<typeof resolvePalette>[0], string | undefined]> = [
    ['no design', { design: undefined, prefersDark: false }, undefined],
    ['design without palettes', { design: bare, savedPaletteId: 'x', prefersDark: false }, undefined],
    ['classic, system light', { design: classic, prefersDark: false }, 'claro'],
    ['classic, system dark', { design: classic, prefersDark: true }, 'oscuro'],
    ['kivorachat, system light', { design: kivora, prefersDark: false }, 'crema'],
    ['kivorachat, system dark', { design: kivora, prefersDark: true }, 'noche'],
    ['legacy preference whatever the system', { design: classic, palettePreference: 'oscuro', prefersDark: false }, 'oscuro'],
    ['saved palette beats the preference', { design: classic, savedPaletteId: 'arena', palettePreference: 'oscuro', prefersDark: true }, 'arena'],
    ['saved palette the skin lacks', { design: classic, savedPaletteId: 'noche', prefersDark: false }, 'claro'],
    ['a palette id shared by both skins', { design: kivora, savedPaletteId: 'arena', prefersDark: true }, 'arena'],
    ['all-dark theme, system light', { design: night, prefersDark: false }, 'midnight'],
    ['all-dark theme, system dark', { design: night, prefersDark: true }, 'dusk'],
    ['preference the skin lacks', { design: garden, palettePreference: 'oscuro', prefersDark: true }, 'evening'],
  ];
  it.each(cases)('%s', (_name, input, expected) => {
    expect(resolvePalette(input)).toBe(expected);
  });
});
