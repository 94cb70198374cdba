// Small rules of the customisation sheet's choice buttons.
import type { MessageKey } from '../i18n/catalogue';
import type { PaletteRecord } from '../records';

/** Light palettes first, then dark ones, each in their own order; any other appearance is left out. */
export function orderPalettes(palettes: readonly PaletteRecord[]): PaletteRecord[] {
  return [
    ...palettes.filter((p) => p.appearance === 'light'),
    ...palettes.filter((p) => p.appearance === 'dark'),
  ];
}

export function swatchClass(skinId: string): string {
  return skinId === 'classic' ? 'classic' : 'theme-generic';
}

/** Built-in skins have translated hints; carried themes show their own. */
export function skinHintKey(skinId: string): MessageKey | undefined {
  if (skinId === 'classic') return 'settings.skin_hint.classic';
  if (skinId === 'kivorachat') return 'settings.skin_hint.kivorachat';
  return undefined;
}

const SWATCH_BG_FALLBACK = '#ece5dd';
const SWATCH_OUT_FALLBACK = '#dcf8c6';

/** The palette button's diagonal split: the chat background, then the own-bubble colour. */
export function paletteSwatch(palette: PaletteRecord): string {
  const bg = palette.colors?.['wa-bg'] || SWATCH_BG_FALLBACK;
  const out = palette.colors?.['wa-out'] || SWATCH_OUT_FALLBACK;
  return `linear-gradient(135deg, ${bg} 0 50%, ${out} 50% 100%)`;
}

/** Author, artwork pack and licence of the doodle tile drawn behind the classic skin. */
export const CLASSIC_BACKGROUND_CREDIT = 'KivoraChat · Kivora Doodles · CC BY 4.0';
