// The active skin and palette of each mode, made on every render of the page's root.
import type { ThemeDescriptor, ViewerSettings } from '../records';
import { findSkin, isBuiltinSkin } from './catalogue';
import { DEFAULT_SKIN_ID } from './keys';
import { resolvePalette, resolveSkin } from './resolve';

export interface ActiveSkin {
  skinId: string;
  skin: ThemeDescriptor | undefined;
  paletteId: string | undefined;
}

export interface HostSkinInput {
  /** The active memory's viewer settings; none on the library screen. */
  settings?: ViewerSettings;
  manifestSkin?: unknown;
  carried: readonly ThemeDescriptor[];
  prefersDark: boolean;
}

export function chooseHostSkin({ settings, manifestSkin, carried, prefersDark }: HostSkinInput): ActiveSkin {
  const choice = resolveSkin({ savedSkin: settings?.skin, manifestSkin, carried });
  const skin = findSkin(choice.skin, carried);
  const paletteId = resolvePalette({
    design: skin,
    savedPaletteId: settings?.palette,
    palettePreference: choice.palettePreference,
    prefersDark,
  });
  return { skinId: choice.skin, skin, paletteId };
}

export interface StandaloneSkinInput {
  settings: ViewerSettings;
  /** The page configuration's `defaultSkin`. */
  defaultSkin?: unknown;
  prefersDark: boolean;
}

/** Stand-alone pages know only the built-in skins; anything else becomes the default skin. */
export function chooseStandaloneSkin({ settings, defaultSkin, prefersDark }: StandaloneSkinInput): ActiveSkin {
  const wanted = [settings.skin, defaultSkin].find((id): id is string => typeof id === 'string' && id !== '');
  const skinId = wanted !== undefined && isBuiltinSkin(wanted) ? wanted : DEFAULT_SKIN_ID;
  const skin = findSkin(skinId, []);
  return { skinId, skin, paletteId: resolvePalette({ design: skin, savedPaletteId: settings.palette, prefersDark }) };
}
