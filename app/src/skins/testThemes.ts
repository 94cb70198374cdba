// Small carried themes for the skin tests.
import type { PaletteRecord, ThemeDescriptor } from '../records';

export function testPalette(id: string, appearance: 'light' | 'dark', colors: Record<string, string> = { 'wa-bg': '#101010' }, doodleOpacity = 0.1): PaletteRecord {
  return { id, label: id, appearance, colors, doodleOpacity };
}

export function testTheme(id: string, palettes: PaletteRecord[], extra: Partial<ThemeDescriptor> = {}): ThemeDescriptor {
  return { id, label: id, hint: `${id} hint`, palettes, defaultPalette: palettes[0]?.id ?? '', metrics: {}, scene: null, ...extra };
}
