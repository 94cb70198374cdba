// Renders the chat's background tile (src/assets/doodle-tile.svg) to the PNG that the stylesheet uses
// as its mask, at twice its CSS size so that it stays sharp on high-density screens.
//   node scripts/render-doodle-mask.mjs     (from app/) writes src/assets/doodle-tile-mask.png
// A test checks that the PNG is this rendering of the SVG.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Resvg, initWasm } from '@resvg/resvg-wasm';

const ASSETS = path.join(path.dirname(fileURLToPath(import.meta.url)), '../src/assets');
export const TILE_SVG = path.join(ASSETS, 'doodle-tile.svg');
export const MASK_PNG = path.join(ASSETS, 'doodle-tile-mask.png');
/** The tile's CSS size is 676px; the mask holds two device pixels per CSS pixel. */
export const MASK_PIXELS = 1352;

let ready;

/** The PNG bytes of the tile rendered as a mask. */
export async function renderMask() {
  ready ??= initWasm(fs.readFileSync(createRequire(import.meta.url).resolve('@resvg/resvg-wasm/index_bg.wasm')));
  await ready;
  const svg = new Resvg(fs.readFileSync(TILE_SVG, 'utf8'), { fitTo: { mode: 'width', value: MASK_PIXELS }, font: { loadSystemFonts: false } });
  const image = svg.render();
  try {
    return image.asPng();
  } finally {
    image.free();
    svg.free();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  fs.writeFileSync(MASK_PNG, await renderMask());
  console.log(`${MASK_PNG}: ${fs.statSync(MASK_PNG).size} bytes`);
}
