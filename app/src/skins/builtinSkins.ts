// The two skins the page always offers, ahead of any theme a memory carries.
import type { Appearance, PaletteRecord, ThemeDescriptor } from '../records';
import type { ColorKey } from './keys';

type Colors = Partial<Record<ColorKey, string>>;

function palette(id: string, label: string, appearance: Appearance, doodleOpacity: number, colors: Colors): PaletteRecord {
  return { id, label, appearance, colors: colors as Record<string, string>, doodleOpacity };
}

/** Colours in key order; the classic palettes leave "bubble-border" and "chip-bg" to the stylesheet. */
function classicColors(c: readonly string[]): Colors {
  return {
    'wa-green': c[0],
    'wa-green-dark': c[1],
    'wa-bg': c[2],
    'wa-in': c[3],
    'wa-out': c[4],
    'wa-meta': c[5],
    'wa-link': c[6],
    'wa-system-bg': c[7],
    text: c[8],
    'date-bg': c[9],
    'date-text': c[10],
    'header-bg': 'var(--wa-green)',
    'doodle-color': c[11],
  };
}

function kivoraColors(c: readonly string[]): Colors {
  return {
    ...classicColors(c),
    'bubble-border': c[12],
    'chip-bg': c[13],
  };
}

const CLASSIC: ThemeDescriptor = {
  id: 'classic',
  label: 'Clásico',
  hint: 'Claro y familiar',
  defaultPalette: 'claro',
  scene: null,
  metrics: {},
  palettes: [
    palette('claro', 'Claro', 'light', 0.045, classicColors([
      '#075e54', '#054d44', '#ece5dd', '#ffffff', '#dcf8c6', '#667781',
      '#027eb5', '#fcf4cb', '#111b21', '#ffffff', '#54656f', '#000000',
    ])),
    palette('arena', 'Arena', 'light', 0.05, classicColors([
      '#075e54', '#054d44', '#e8dcc8', '#fffdf7', '#dcf8c6', '#6b6255',
      '#027eb5', '#f7edd2', '#1d1a14', '#fffdf7', '#6b6255', '#000000',
    ])),
    palette('cielo', 'Cielo', 'light', 0.05, classicColors([
      '#075e54', '#054d44', '#dce7ef', '#ffffff', '#dcf8c6', '#5f7180',
      '#027eb5', '#eef4f8', '#10191f', '#ffffff', '#5f7180', '#000000',
    ])),
    palette('menta', 'Menta', 'light', 0.05, classicColors([
      '#075e54', '#054d44', '#dfeade', '#ffffff', '#cdf0b4', '#63715f',
      '#027eb5', '#edf5ec', '#121a11', '#ffffff', '#63715f', '#000000',
    ])),
    palette('oscuro', 'Oscuro', 'dark', 0.05, classicColors([
      '#1f2c33', '#16212a', '#0b141a', '#202c33', '#005c4b', '#8696a0',
      '#53bdeb', '#182229', '#e9edef', '#182229', '#8696a0', '#ffffff',
    ])),
    palette('carbon', 'Carbón', 'dark', 0.055, classicColors([
      '#3a3a3a', '#2d2d2d', '#2b2b2b', '#363636', '#454545', '#a3a3a3',
      '#53bdeb', '#333333', '#f0f0f0', '#333333', '#a3a3a3', '#ffffff',
    ])),
  ],
};

const KIVORACHAT: ThemeDescriptor = {
  id: 'kivorachat',
  label: 'KivoraChat',
  hint: 'Cálido y sereno',
  defaultPalette: 'crema',
  scene: null,
  metrics: { 'bubble-in-radius': 18, 'bubble-border-width': 1, 'bubble-blur': 0 },
  palettes: [
    palette('crema', 'Crema', 'light', 0, kivoraColors([
      '#2e3a59', '#232c45', '#f7f3ec', '#ffffff', '#ede4d6', '#7d756b', '#46567f',
      '#f0e9dc', '#3a352f', '#ede4d6', '#7d756b', '#3a352f', '#e4d9c7', '#f0e9dc',
    ])),
    palette('noche', 'Noche', 'dark', 0, kivoraColors([
      '#232c45', '#1a2136', '#1c2438', '#27314b', '#38456a', '#9aa3bc', '#d9a86c',
      '#232c45', '#f7f3ec', '#232c45', '#9aa3bc', '#f7f3ec', '#3f4d75', '#2c3752',
    ])),
    palette('amanecer', 'Amanecer', 'light', 0, kivoraColors([
      '#2e3a59', '#232c45', '#fbf1e6', '#ffffff', '#f6e3cd', '#8a7a68', '#a9763a',
      '#f7ead9', '#3f342a', '#f6e3cd', '#8a7a68', '#3f342a', '#eed9bd', '#f7ead9',
    ])),
    palette('salvia', 'Salvia', 'light', 0, kivoraColors([
      '#5f7360', '#4c5c4d', '#f2f4ee', '#ffffff', '#dfe8da', '#77806f', '#4c6b52',
      '#e9eee3', '#333a31', '#dfe8da', '#77806f', '#333a31', '#d2dccb', '#e9eee3',
    ])),
    palette('arena', 'Arena', 'light', 0, kivoraColors([
      '#4a423a', '#3a342d', '#f0e8dc', '#fdf9f2', '#e3d6c1', '#8b7f6e', '#8a6a3c',
      '#e8dfd0', '#3a352f', '#e3d6c1', '#8b7f6e', '#3a352f', '#dccdb5', '#e8dfd0',
    ])),
    palette('tinta', 'Tinta', 'dark', 0, kivoraColors([
      '#26241f', '#1b1a16', '#1f1e1a', '#2b2925', '#3b3833', '#9a9186', '#c9b28c',
      '#2b2925', '#ece5da', '#2b2925', '#9a9186', '#ece5da', '#443f39', '#332f2a',
    ])),
    palette('bruma', 'Bruma', 'light', 0, kivoraColors([
      '#4a5568', '#3b4454', '#eff1f4', '#ffffff', '#dfe4ec', '#77808f', '#4a5568',
      '#e7eaf0', '#333842', '#dfe4ec', '#77808f', '#333842', '#d3dae5', '#e7eaf0',
    ])),
    palette('oro-viejo', 'Oro viejo', 'dark', 0, kivoraColors([
      '#232c45', '#1a2136', '#24211c', '#302b23', '#4a3f2c', '#a99a80', '#d9a86c',
      '#302b23', '#f4ecdd', '#302b23', '#a99a80', '#f4ecdd', '#5a4c34', '#3a3328',
    ])),
  ],
};

export const BUILTIN_SKINS: readonly ThemeDescriptor[] = [CLASSIC, KIVORACHAT];
