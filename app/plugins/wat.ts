// Lets the page import a WebAssembly text file as its binary module: `import bytes from './x.wat'`
// gives a Uint8Array. Assembled at build time, so no compiled file is kept beside its source.
import fs from 'node:fs/promises';
import wabtModule from 'wabt';
import type { Plugin } from 'vite';

export function watModule(): Plugin {
  return {
    name: 'kivora-wat',
    async load(id) {
      if (!id.endsWith('.wat')) return null;
      this.addWatchFile(id);
      const wabt = await wabtModule();
      const parsed = wabt.parseWat(id, await fs.readFile(id, 'utf8'), { simd: true });
      try {
        parsed.resolveNames();
        parsed.validate();
        const { buffer } = parsed.toBinary({});
        return `export default Uint8Array.from(atob(${JSON.stringify(Buffer.from(buffer).toString('base64'))}), (c) => c.charCodeAt(0));`;
      } finally {
        parsed.destroy();
      }
    },
  };
}
