// The custom properties a skin and palette put on the document root.
import type { ThemeDescriptor } from '../records';
import { MANAGED_PROPERTIES } from './keys';

export interface PropertySet {
  /** Property name to value, in the palette's colour order, then the opacity, then the metrics. */
  set: Map<string, string>;
  unset: readonly string[];
}

/** Shortest decimal text of a number, never in exponent form (1e-7 becomes 0.0000001). */
export function plainNumber(value: number): string {
  const text = String(value);
  const match = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!match) return text;
  const [, sign, lead, rest = '', exponentText] = match;
  const digits = lead + rest;
  const point = 1 + Number(exponentText);
  if (point <= 0) return `${sign}0.${'0'.repeat(-point)}${digits}`;
  if (point >= digits.length) return sign + digits + '0'.repeat(point - digits.length);
  return `${sign}${digits.slice(0, point)}.${digits.slice(point)}`;
}

export function paletteProperties(skin: ThemeDescriptor | undefined, paletteId: string | undefined): PropertySet {
  const set = new Map<string, string>();
  const palette = skin && paletteId !== undefined ? skin.palettes.find((p) => p.id === paletteId) : undefined;
  if (!skin || !palette) return { set, unset: MANAGED_PROPERTIES };
  for (const [key, value] of Object.entries(palette.colors ?? {})) {
    if (typeof value === 'string' && value !== '') set.set(`--${key}`, value);
  }
  if (typeof palette.doodleOpacity === 'number' && Number.isFinite(palette.doodleOpacity)) {
    set.set('--doodle-opacity', plainNumber(palette.doodleOpacity));
  }
  for (const [key, value] of Object.entries(skin.metrics ?? {})) {
    if (typeof value === 'number' && Number.isFinite(value)) set.set(`--${key}`, `${plainNumber(value)}px`);
  }
  return { set, unset: MANAGED_PROPERTIES };
}
