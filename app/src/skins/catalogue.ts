// The skins on offer for one memory: the built-in ones first, then the themes it carries.
import type { PaletteRecord, SceneRecord, ThemeDescriptor } from '../records';
import { BUILTIN_SKINS } from './builtinSkins';

export interface SkinOption {
  id: string;
  label: string;
  hint: string;
}

export function isBuiltinSkin(id: string): boolean {
  return BUILTIN_SKINS.some((skin) => skin.id === id);
}

export function allSkins(carried: readonly ThemeDescriptor[]): ThemeDescriptor[] {
  return [...BUILTIN_SKINS, ...carried];
}

export function skinOptions(carried: readonly ThemeDescriptor[]): SkinOption[] {
  return allSkins(carried).map(({ id, label, hint }) => ({ id, label, hint }));
}

/** A carried theme that reuses a built-in id is hidden here by the built-in skin. */
export function findSkin(id: string, carried: readonly ThemeDescriptor[]): ThemeDescriptor | undefined {
  return allSkins(carried).find((skin) => skin.id === id);
}

export function findCarriedTheme(id: string, carried: readonly ThemeDescriptor[]): ThemeDescriptor | undefined {
  return carried.find((theme) => theme.id === id);
}

/** Keeps only the descriptor's own fields of each theme the host sent, in the host's order. */
export function normaliseCarriedThemes(themes: readonly ThemeDescriptor[] | undefined): ThemeDescriptor[] {
  return (themes ?? []).map((theme) => ({
    id: theme.id,
    label: theme.label,
    hint: theme.hint,
    palettes: theme.palettes as PaletteRecord[],
    defaultPalette: theme.defaultPalette,
    metrics: theme.metrics ?? {},
    scene: (theme.scene ?? null) as SceneRecord | null,
  }));
}
