// Starts kivorachat on a private Xvfb display, waits until the page has drawn, saves a screenshot and exits.
// Used by ./run.sh on machines without a display.
//   node e2e/screenshot.mjs OUT.png [FILE.kivora]
import fs from 'node:fs';
import { launchApp, waitFor } from './lib/app.mjs';

const [out, file] = process.argv.slice(2);
if (!out) {
  console.error('usage: node e2e/screenshot.mjs OUT.png [FILE.kivora]');
  process.exit(2);
}

const app = await launchApp({ userEnv: true, args: file ? [file] : [] });
try {
  await waitFor(() => app.script(() => (document.getElementById('app')?.childElementCount ?? 0) > 0), 'the page to draw');
  await app.asyncScript(() => document.fonts.ready.then(() => true));
  // Let an opening memory and its first images settle.
  await new Promise((r) => setTimeout(r, 2500));
  fs.writeFileSync(out, Buffer.from(await app.driver.takeScreenshot(), 'base64'));
} finally {
  await app.close();
}
process.exit(0);
