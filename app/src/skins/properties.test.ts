import { afterEach, describe, expect, it } from 'vitest';
import { UI_PROPERTIES, uiColours } from './uiColors';
import { applySkin, systemPrefersDark } from './applySkin';
import { findSkin } from './catalogue';
import { MANAGED_PROPERTIES } from './keys';
import { paletteProperties, plainNumber } from './properties';
import { testPalette, testTheme } from './testThemes';

const classic = findSkin('classic', [])!;
const kivora = findSkin('kivorachat', [])!;

describe('paletteProperties', () => {
  it('always lists the nineteen managed properties to unset', () => {
    expect(MANAGED_PROPERTIES).toHaveLength(19);
    expect(MANAGED_PROPERTIES.slice(0, 2)).toEqual(['--wa-green', '--wa-green-dark']);
    expect(MANAGED_PROPERTIES.slice(-4)).toEqual(['--bubble-border-width', '--bubble-blur', '--bubble-in-radius', '--doodle-opacity']);
    for (const [skin, palette] of [[classic, 'claro'], [undefined, 'claro'], [classic, undefined], [classic, 'noche']] as const) {
      expect(paletteProperties(skin, palette).unset).toEqual(MANAGED_PROPERTIES);
    }
  });

  it.each([
    ['no skin', undefined, 'claro'],
    ['no palette id', classic, undefined],
    ['a palette id the skin lacks', classic, 'noche'],
    ['a skin without palettes', testTheme('bare', []), 'claro'],
  ])('sets nothing for %s', (_name, skin, palette) => {
    expect(paletteProperties(skin, palette).set.size).toBe(0);
  });

  it('sets a classic palette without border, chip or metrics', () => {
    const { set } = paletteProperties(classic, 'claro');
    expect(set.get('--wa-bg')).toBe('#ece5dd');
    expect(set.get('--header-bg')).toBe('var(--wa-green)');
    expect(set.get('--doodle-opacity')).toBe('0.045');
    expect([...set.keys()].filter((k) => /bubble|chip/.test(k))).toEqual([]);
    expect(set.size).toBe(14);
  });

  it('writes zero opacity as "0" and metrics in pixels, after the colours', () => {
    const { set } = paletteProperties(kivora, 'noche');
    expect(set.get('--doodle-opacity')).toBe('0');
    expect([...set].slice(-4)).toEqual([
      ['--doodle-opacity', '0'],
      ['--bubble-in-radius', '18px'],
      ['--bubble-border-width', '1px'],
      ['--bubble-blur', '0px'],
    ]);
  });

  it('keeps the stored colour order, skips empty values and does not filter keys', () => {
    const theme = testTheme('t', [testPalette('p', 'light', { text: '#010101', 'wa-bg': '', 'wa-in': '#020202', 'wa-green': '#030303' }, 0.5)], {
      metrics: { 'bubble-blur': 2.5 },
    });
    expect([...paletteProperties(theme, 'p').set]).toEqual([
      ['--text', '#010101'],
      ['--wa-in', '#020202'],
      ['--wa-green', '#030303'],
      ['--doodle-opacity', '0.5'],
      ['--bubble-blur', '2.5px'],
    ]);
  });

  it.each([
    [0, '0'], [0.045, '0.045'], [1, '1'], [18, '18'], [0.1 + 0.2, '0.30000000000000004'],
    [1e-7, '0.0000001'], [1.5e-7, '0.00000015'], [1e21, '1000000000000000000000'], [-2.5e-8, '-0.000000025'],
  ])('plainNumber(%s) is %s', (value, text) => {
    expect(plainNumber(value)).toBe(text);
  });
});

describe('applySkin', () => {
  const root = document.documentElement;
  afterEach(() => {
    root.removeAttribute('style');
    root.removeAttribute('data-bubble-blur');
  });

  it('removes what the previous palette set before setting the new one', () => {
    root.style.setProperty('--unrelated', 'kept');
    applySkin(kivora, 'crema');
    expect(root.style.getPropertyValue('--bubble-border')).toBe('#e4d9c7');
    expect(root.style.getPropertyValue('--bubble-in-radius')).toBe('18px');
    applySkin(classic, 'oscuro');
    expect(root.style.getPropertyValue('--bubble-border')).toBe('');
    expect(root.style.getPropertyValue('--bubble-in-radius')).toBe('');
    expect(root.style.getPropertyValue('--wa-bg')).toBe('#0b141a');
    expect(root.style.getPropertyValue('--unrelated')).toBe('kept');
  });

  it('removes all managed properties when there is no palette', () => {
    applySkin(kivora, 'noche');
    applySkin(testTheme('bare', []), undefined);
    for (const name of MANAGED_PROPERTIES) expect(root.style.getPropertyValue(name)).toBe('');
  });

  it('sets the interface colours worked out from the palette, and leaves them to the stylesheet without one', () => {
    applySkin(kivora, 'noche');
    expect(root.style.getPropertyValue('--ui-sheet-bg')).toBe('#27314b');
    expect(root.style.getPropertyValue('--ui-accent')).toBe(uiColours(kivora.palettes[1].colors, 'dark').get('--ui-accent'));
    applySkin(kivora, undefined);
    for (const name of UI_PROPERTIES) expect(root.style.getPropertyValue(name)).toBe('');
  });

  it.each([
    ['a positive blur', { 'bubble-blur': 2.5 }, true],
    ['a zero blur', { 'bubble-blur': 0 }, false],
    ['a negative blur', { 'bubble-blur': -3 }, false],
    ['no blur', {}, false],
  ])('marks the root for bubble backdrops only with %s', (_name, metrics, marked) => {
    root.setAttribute('data-bubble-blur', '');
    applySkin(testTheme('t', [testPalette('p', 'light', {}, 0)], { metrics }), 'p');
    expect(root.hasAttribute('data-bubble-blur')).toBe(marked);
  });
});

describe('systemPrefersDark', () => {
  const original = window.matchMedia;
  afterEach(() => { window.matchMedia = original; });

  it.each([
    ['matches', (q: string) => ({ matches: q === '(prefers-color-scheme: dark)' }), true],
    ['does not match', () => ({ matches: false }), false],
    ['is missing', undefined, false],
  ])('is read from the media query when it %s', (_name, matchMedia, expected) => {
    window.matchMedia = matchMedia as unknown as typeof window.matchMedia;
    expect(systemPrefersDark()).toBe(expected);
  });
});
