import { converter, parse } from 'culori/fn';
import { describe, expect, it } from 'vitest';
import type { PaletteRecord } from '../records';
import css from '../styles/base.css?raw';
import demoThemeText from '../../../demo/memory/themes/atardecer/theme.json?raw';
import { BUILTIN_SKINS } from './builtinSkins';
import { CONTROL_RATIO, NAME_HUES, TEXT_RATIO, UI_PROPERTIES, contrast, fitLightness, nameColourIndex, resolvedColours, uiColours } from './uiColors';

const demoTheme = JSON.parse(demoThemeText) as { palettes: PaletteRecord[] };

const PALETTES: [string, PaletteRecord][] = [
  ...BUILTIN_SKINS.flatMap((skin) => skin.palettes.map((p): [string, PaletteRecord] => [`${skin.id}/${p.id}`, p])),
  ...demoTheme.palettes.map((p): [string, PaletteRecord] => [`atardecer/${p.id}`, p]),
];

/** A colour over another, as the page composites a translucent layer. */
function flat(top: string, below: string): string {
  const t = converter('rgb')(parse(top))!;
  const b = converter('rgb')(parse(below))!;
  const a = t.alpha ?? 1;
  const mix = (x: number, y: number) => Math.round((x * a + y * (1 - a)) * 255).toString(16).padStart(2, '0');
  return `#${mix(t.r, b.r)}${mix(t.g, b.g)}${mix(t.b, b.b)}`;
}

describe('interface colours of a palette', () => {
  it.each(PALETTES)('%s: every text reads at 4.5:1 and every control stands out at 3:1', (_, palette) => {
    const ui = uiColours(palette.colors, palette.appearance);
    const c = resolvedColours(palette.colors);
    const v = (name: string) => ui.get(name)!;
    const bg = c['wa-bg'];
    const bubbleIn = flat(c['wa-in'], bg);
    const bubbleOut = flat(c['wa-out'], bg);
    const pairs: [string, string, string, number][] = [
      ['header title', '#ffffff', v('--ui-header-bg'), TEXT_RATIO],
      ['header subtitle', flat('rgba(255,255,255,.85)', v('--ui-header-bg')), v('--ui-header-bg'), TEXT_RATIO],
      ['system notice', v('--ui-system-text'), flat(c['wa-system-bg'], bg), TEXT_RATIO],
      ['day separator', v('--ui-date-text'), flat(c['date-bg'], bg), TEXT_RATIO],
      ['time on incoming', v('--ui-meta'), bubbleIn, TEXT_RATIO],
      ['time on own', v('--ui-meta'), bubbleOut, TEXT_RATIO],
      ['time under a sticker', v('--ui-meta'), bg, TEXT_RATIO],
      ['link on incoming', v('--ui-link'), bubbleIn, TEXT_RATIO],
      ['link on own', v('--ui-link'), bubbleOut, TEXT_RATIO],
      ['text on own', v('--ui-text'), bubbleOut, TEXT_RATIO],
      ['missing media', v('--ui-missing'), bubbleIn, TEXT_RATIO],
      ['play glyph', v('--ui-on-accent'), v('--ui-accent'), TEXT_RATIO],
      ['play button on chat', v('--ui-accent'), bg, CONTROL_RATIO],
      ['play button on own bubble', v('--ui-accent'), bubbleOut, CONTROL_RATIO],
      ['active border in sheet', v('--ui-accent-strong'), v('--ui-sheet-bg'), CONTROL_RATIO],
      ['sheet text', v('--ui-sheet-text'), v('--ui-sheet-bg'), TEXT_RATIO],
      ['sheet caption', v('--ui-sheet-muted'), v('--ui-sheet-bg'), TEXT_RATIO],
      ['sheet hint', v('--ui-sheet-hint'), v('--ui-sheet-bg'), TEXT_RATIO],
      ['sheet credit', flat(`${v('--ui-sheet-credit')}d9`, v('--ui-sheet-bg')), v('--ui-sheet-bg'), TEXT_RATIO],
      ['year label', v('--ui-accent-text'), v('--ui-sheet-bg'), TEXT_RATIO],
      ['search field', v('--ui-field-text'), v('--ui-field-bg'), TEXT_RATIO],
      ...NAME_HUES.map((_, i): [string, string, string, number] => [`name ${i}`, v(`--ui-name-${i}`), bubbleIn, TEXT_RATIO]),
      ...NAME_HUES.map((_, i): [string, string, string, number] => [`name ${i} over a sticker`, v(`--ui-name-${i}`), bg, TEXT_RATIO]),
    ];
    for (const [what, fg, back, ratio] of pairs) expect(contrast(fg, back), what).toBeGreaterThanOrEqual(ratio);
    expect([...ui.keys()].sort()).toEqual([...UI_PROPERTIES].sort());
  });

  it('gives dark palettes dark sheets and a light accent that dark glyphs sit on', () => {
    const noche = BUILTIN_SKINS[1].palettes.find((p) => p.id === 'noche')!;
    const ui = uiColours(noche.colors, 'dark');
    expect(ui.get('--ui-sheet-bg')).toBe('#27314b');
    expect(contrast(ui.get('--ui-accent')!, '#000000')).toBeGreaterThan(contrast(ui.get('--ui-accent')!, '#ffffff'));
    expect(ui.get('--ui-on-accent')).toBe('#1c2438');
  });

  it('gives the header an opaque colour, even from a translucent one: the bars draw no backdrop', () => {
    const opaque = /^#[0-9a-f]{6}$/;
    for (const [, palette] of PALETTES) expect(uiColours(palette.colors, palette.appearance).get('--ui-header-bg')).toMatch(opaque);
    const seeThrough = uiColours({ 'wa-bg': '#f0e0d0', 'header-bg': 'rgba(20, 90, 80, .4)' });
    expect(seeThrough.get('--ui-header-bg')).toMatch(opaque);
  });

  it('works from a carried palette that names a single colour', () => {
    const ui = uiColours({ 'wa-bg': '#101010' }, 'dark');
    expect(contrast(ui.get('--ui-system-text')!, flat('#fcf4cb', '#101010'))).toBeGreaterThanOrEqual(TEXT_RATIO);
    expect(contrast(ui.get('--ui-sheet-text')!, ui.get('--ui-sheet-bg')!)).toBeGreaterThanOrEqual(TEXT_RATIO);
    expect(contrast(ui.get('--ui-accent')!, '#101010')).toBeGreaterThanOrEqual(CONTROL_RATIO);
  });
});

describe('fitLightness', () => {
  const hsl = converter('hsl');
  it('keeps a colour that already reads', () => {
    expect(fitLightness('#111b21', (c) => contrast(c, '#ffffff') >= 4.5, false)).toBe('#111b21');
  });

  it('keeps the hue and moves only as far as the ratio needs', () => {
    const fitted = fitLightness('#5b5b41', (c) => contrast(c, '#182229') >= 4.5, true);
    expect(contrast(fitted, '#182229')).toBeGreaterThanOrEqual(4.5);
    expect(contrast(fitted, '#182229')).toBeLessThan(4.8);
    expect(hsl(parse(fitted))!.h).toBeCloseTo(hsl(parse('#5b5b41'))!.h!, 0);
  });

  it('goes the other way when the first cannot reach', () => {
    const fitted = fitLightness('#777777', (c) => contrast(c, '#ffffff') >= 4.5, true);
    expect(contrast(fitted, '#ffffff')).toBeGreaterThanOrEqual(4.5);
  });
});

describe('nameColourIndex', () => {
  it('gives a name the same slot every time and spreads names over the slots', () => {
    expect(nameColourIndex('Ana')).toBe(nameColourIndex('Ana'));
    const slots = new Set(['Ana', 'Luis', 'Marta', 'Pedro', 'Sofía', 'Tomás', 'Uxue', 'Víctor'].map(nameColourIndex));
    expect(slots.size).toBeGreaterThan(4);
    for (const slot of slots) expect(slot).toBeLessThan(NAME_HUES.length);
  });
});

describe('the stylesheet', () => {
  const declared = (name: string) => new RegExp(`${name}:\\s*([^;]+);`).exec(css)?.[1].trim();

  it('declares, as root defaults, the interface colours of its own default chat colours', () => {
    for (const [name, value] of uiColours({})) expect(declared(name), name).toBe(value);
  });

  it.each([
    ['library tagline and dates', '--muted', '--bg', TEXT_RATIO],
    ['library dates on an entry', '--muted', '--surface', TEXT_RATIO],
    ['chosen library entry border', '--accent-strong', '--surface', CONTROL_RATIO],
    ['chosen library entry on the page', '--accent-strong', '--bg', CONTROL_RATIO],
  ])('gives the %s enough contrast', (_, fg, bg, ratio) => {
    expect(contrast(declared(fg)!, declared(bg)!)).toBeGreaterThanOrEqual(ratio);
  });
});
