import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';
import { watModule } from './plugins/wat.ts';

export default defineConfig({
  plugins: [preact(), watModule()],
  // Relative asset paths: the same build is served by the host and from any static folder.
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/testing/settlePreact.ts'],
    // The stylesheet's root defaults are read by a test of the skin colours.
    css: { include: [/base\.css/] },
  },
});
