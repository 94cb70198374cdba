import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { MASK_PNG, renderMask } from '../../scripts/render-doodle-mask.mjs';

describe('the background pattern', () => {
  it('masks with the PNG rendering of the tile as it stands', async () => {
    const css = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), 'doodle.css'), 'utf8');
    expect(css).toContain('--doodle: url("../assets/doodle-tile-mask.png")');
    expect(Buffer.compare(Buffer.from(await renderMask()), fs.readFileSync(MASK_PNG)), 'run scripts/render-doodle-mask.mjs').toBe(0);
  });
});
