import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { SCALES, maskPng, renderMask } from '../../scripts/render-doodle-mask.mjs';

describe('the background pattern', () => {
  it('masks with the PNG renderings of the tile as it stands, for each pixel density', async () => {
    const css = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), 'doodle.css'), 'utf8');
    for (const scale of SCALES) {
      expect(css).toContain(`url("../assets/doodle-tile-mask-${scale}x.png") ${scale}x`);
      expect(Buffer.compare(Buffer.from(await renderMask(scale)), fs.readFileSync(maskPng(scale))), 'run scripts/render-doodle-mask.mjs').toBe(0);
    }
  });
});
