// Publishes the active skin to the stylesheet as inline custom properties on the document root.
import { useLayoutEffect } from 'preact/hooks';
import type { ThemeDescriptor } from '../records';
import { paletteProperties } from './properties';
import { UI_PROPERTIES, uiColours } from './uiColors';

export function applySkin(skin: ThemeDescriptor | undefined, paletteId: string | undefined, root: HTMLElement = document.documentElement): void {
  const { set, unset } = paletteProperties(skin, paletteId);
  for (const name of unset) root.style.removeProperty(name);
  for (const [name, value] of set) root.style.setProperty(name, value);
  // The interface's own colours follow the palette; without one the stylesheet's defaults hold.
  const palette = set.size > 0 ? skin?.palettes.find((p) => p.id === paletteId) : undefined;
  for (const name of UI_PROPERTIES) root.style.removeProperty(name);
  if (palette) for (const [name, value] of uiColours(palette.colors ?? {}, palette.appearance)) root.style.setProperty(name, value);
  root.toggleAttribute('data-bubble-blur', Number.parseFloat(set.get('--bubble-blur') ?? '0') > 0);
}

/** Asked afresh on every render of the root; no listener follows later changes. */
export function systemPrefersDark(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    && window.matchMedia('(prefers-color-scheme: dark)').matches;
}

/** Applies the skin before the browser paints, whenever its id, record or palette changes. */
export function useAppliedSkin(skinId: string, skin: ThemeDescriptor | undefined, paletteId: string | undefined): void {
  useLayoutEffect(() => {
    document.documentElement.setAttribute('data-skin', skinId);
    applySkin(skin, paletteId);
  }, [skinId, skin, paletteId]);
}
