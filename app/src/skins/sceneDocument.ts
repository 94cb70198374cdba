// The document drawn in a carried theme's scene frame.
import type { ThemeDescriptor } from '../records';
import { paletteProperties } from './properties';

/** No scripts and no network: only inline styles, and images and fonts from data: URLs. */
export const SCENE_POLICY = "default-src 'none'; style-src 'unsafe-inline'; img-src data:; font-src data:";

/**
 * The scene's own texts go in verbatim: they may close their element and write anything, so the
 * policy element (ahead of them) and the frame's empty sandbox are what confine them.
 */
export function sceneDocument(theme: ThemeDescriptor, paletteId: string | undefined): string | undefined {
  if (!theme.scene) return undefined;
  // The palette's appearance is the scene's colour scheme: light-dark() and the system colours in
  // the scene follow the palette rather than the system's dark-mode setting.
  const palette = theme.palettes.find((p) => p.id === paletteId);
  let properties = palette ? `color-scheme:${palette.appearance === 'dark' ? 'dark' : 'light'};` : '';
  for (const [name, value] of paletteProperties(theme, paletteId).set) properties += `${name}:${value};`;
  return '<!doctype html><meta charset="utf-8">'
    + `<meta http-equiv="Content-Security-Policy" content="${SCENE_POLICY}">`
    + `<style>:root{${properties}}</style>`
    + `<style>${theme.scene.css}</style>`
    + `<body>${theme.scene.html}</body>`;
}
