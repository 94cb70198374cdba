// Which skin and palette are active, from the stored choices, the manifest and the system appearance.
import type { ThemeDescriptor } from '../records';
import { allSkins } from './catalogue';
import { DEFAULT_SKIN_ID } from './keys';

/** The manifest value older memories use for the classic skin in its dark palette. */
const LEGACY_CLASSIC_DARK = 'classic-dark';

export interface SkinChoice {
  skin: string;
  palettePreference?: string;
}

export interface ResolveSkinInput {
  savedSkin?: unknown;
  manifestSkin?: unknown;
  carried: readonly ThemeDescriptor[];
}

function isNonEmptyText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

export function resolveSkin({ savedSkin, manifestSkin, carried }: ResolveSkinInput): SkinChoice {
  const known = new Set(allSkins(carried).map((skin) => skin.id));
  if (isNonEmptyText(savedSkin) && known.has(savedSkin)) return { skin: savedSkin };
  if (manifestSkin === LEGACY_CLASSIC_DARK) return { skin: DEFAULT_SKIN_ID, palettePreference: 'oscuro' };
  if (isNonEmptyText(manifestSkin) && known.has(manifestSkin)) return { skin: manifestSkin };
  return { skin: DEFAULT_SKIN_ID };
}

export interface ResolvePaletteInput {
  design: ThemeDescriptor | undefined;
  savedPaletteId?: unknown;
  palettePreference?: string;
  prefersDark: boolean;
}

export function resolvePalette({ design, savedPaletteId, palettePreference, prefersDark }: ResolvePaletteInput): string | undefined {
  if (!design || design.palettes.length === 0) return undefined;
  const has = (id: unknown): id is string => isNonEmptyText(id) && design.palettes.some((p) => p.id === id);
  if (has(savedPaletteId)) return savedPaletteId;
  if (has(palettePreference)) return palettePreference;
  const wanted = prefersDark ? 'dark' : 'light';
  return design.palettes.find((p) => p.appearance === wanted)?.id ?? design.defaultPalette;
}
