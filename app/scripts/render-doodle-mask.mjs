// Renders the chat's background tile (src/assets/doodle-tile.svg) to the PNGs that the stylesheet uses
// as its mask: one pixel per CSS pixel, and two for high-density screens.
//   node scripts/render-doodle-mask.mjs     (from app/) writes src/assets/doodle-tile-mask-1x.png and -2x.png
// A test checks that the PNGs are these renderings of the SVG.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg, initWasm } from '@resvg/resvg-wasm';

const ASSETS = path.join(path.dirname(fileURLToPath(import.meta.url)), '../src/assets');
const TILE_SVG = path.join(ASSETS, 'doodle-tile.svg');
/** The tile's CSS size. */
export const TILE_PIXELS = 676;
/** The mask's file for `scale` device pixels per CSS pixel. */
export const maskPng = (scale) => path.join(ASSETS, `doodle-tile-mask-${scale}x.png`);
export const SCALES = [1, 2];

let ready;

/** The PNG bytes of the tile rendered as a mask at `scale` device pixels per CSS pixel. */
export async function renderMask(scale) {
  ready ??= initWasm(fs.readFileSync(createRequire(import.meta.url).resolve('@resvg/resvg-wasm/index_bg.wasm')));
  await ready;
  const svg = new Resvg(fs.readFileSync(TILE_SVG, 'utf8'), { fitTo: { mode: 'width', value: TILE_PIXELS * scale }, font: { loadSystemFonts: false } });
  const image = svg.render();
  try {
    return image.asPng();
  } finally {
    image.free();
    svg.free();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  for (const scale of SCALES) {
    fs.writeFileSync(maskPng(scale), await renderMask(scale));
    console.log(`${maskPng(scale)}: ${fs.statSync(maskPng(scale)).size} bytes`);
  }
}
