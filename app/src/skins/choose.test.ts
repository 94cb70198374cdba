import { describe, expect, it } from 'vitest';
import { chooseHostSkin, chooseStandaloneSkin } from './choose';
import { testPalette, testTheme } from './testThemes';

const garden = testTheme('garden', [testPalette('day', 'light'), testPalette('evening', 'dark')]);

describe('chooseHostSkin', () => {
  it.each([
    ['library screen, light system', {}, false, ['classic', 'claro']],
    ['library screen, dark system', {}, true, ['classic', 'oscuro']],
    ['legacy manifest value', { manifestSkin: 'classic-dark' }, false, ['classic', 'oscuro']],
    ['legacy value with a saved palette', { manifestSkin: 'classic-dark', settings: { palette: 'arena' } }, false, ['classic', 'arena']],
    ['saved skin keeps its saved palette', { settings: { skin: 'kivorachat', palette: 'arena' } }, true, ['kivorachat', 'arena']],
    ['saved skin, dark system', { settings: { skin: 'kivorachat' } }, true, ['kivorachat', 'noche']],
    ['carried theme from the manifest', { manifestSkin: 'garden', carried: [garden] }, true, ['garden', 'evening']],
  ] as const)('%s', (_name, input, prefersDark, [skinId, paletteId]) => {
    const active = chooseHostSkin({ carried: [], ...input, prefersDark });
    expect([active.skinId, active.skin?.id, active.paletteId]).toEqual([skinId, skinId, paletteId]);
  });
});

describe('chooseStandaloneSkin', () => {
  it.each([
    ['nothing stored', {}, undefined, false, ['classic', 'claro']],
    ['stored built-in skin', { skin: 'kivorachat' }, 'classic', false, ['kivorachat', 'crema']],
    ['page default', {}, 'kivorachat', true, ['kivorachat', 'noche']],
    ['stored carried theme id', { skin: 'garden' }, 'kivorachat', false, ['classic', 'claro']],
    ['unknown page default', {}, 'garden', false, ['classic', 'claro']],
    ['stored palette', { palette: 'carbon' }, undefined, false, ['classic', 'carbon']],
  ] as const)('%s', (_name, settings, defaultSkin, prefersDark, [skinId, paletteId]) => {
    const active = chooseStandaloneSkin({ settings, defaultSkin, prefersDark });
    expect([active.skinId, active.skin?.id, active.paletteId]).toEqual([skinId, skinId, paletteId]);
  });
});
