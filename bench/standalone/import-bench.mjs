// Stand-alone import benchmark, in Debian's Chromium: a 100,000-message export ZIP with 500 media files,
// from the file being chosen on the import screen to the first paint of the chat, against a floor
// measured in the same run: reading the same file and unzipping it with fflate alone.
// Run after building the page: node bench/standalone/import-bench.mjs   (KIVORA_PAGE_DIST: another build)
import { mkdtempSync, rmSync, writeFileSync, cpSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const appDir = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'app');
const load = (path) => import(pathToFileURL(join(appDir, path)).href);
const { chromium } = await load('node_modules/playwright-core/index.mjs');
const { zipSync, strToU8 } = await load('node_modules/fflate/esm/index.mjs');
const { serveFolder } = await load('e2e/lib/staticServer.mjs');
const { makePng } = await load('e2e/lib/fixtures.mjs');
const fflateBrowser = join(dirname(createRequire(join(appDir, 'package.json')).resolve('fflate/package.json')), 'esm', 'browser.js');

const MESSAGES = 100_000;
const MEDIA = 500;
// Medians of five: single runs of both the floor and the import swing by a factor of two on a busy machine.
const RUNS = 5;
const FIRST_PAINT_BUDGET_MS = 500;

function makeExport() {
  const senders = ['Ana', 'Yo'];
  const words = 'hola qué tal mañana vamos cena película canción viaje playa café jajaja vale genial besos'.split(' ');
  const lines = ['Los mensajes y las llamadas están cifrados de extremo a extremo.'];
  const files = {};
  const every = Math.floor(MESSAGES / MEDIA);
  for (let i = 0; i < MESSAGES; i++) {
    const day = new Date(Date.UTC(2019, 0, 1) + Math.floor(i / 60) * 86_400_000);
    const date = `${day.getUTCDate()}/${day.getUTCMonth() + 1}/${String(day.getUTCFullYear()).slice(2)}`;
    const time = `${1 + (i % 12)}:${String(i % 60).padStart(2, '0')}\u202F${i % 2 ? 'p.\u202Fm.' : 'a.\u202Fm.'}`;
    let body;
    if (i % every === 0 && Object.keys(files).length < MEDIA) {
      const name = `IMG-2019${String(i).padStart(6, '0')}-WA0001.jpg`;
      files[name] = makePng(64, 48, [(i * 7) % 255, 120, 90]);
      body = `${name} (archivo adjunto)`;
    } else {
      body = Array.from({ length: 3 + (i % 9) }, (_, k) => words[(i + k * 5) % words.length]).join(' ');
    }
    lines.push(`${date}, ${time} - ${senders[i % 2]}: ${body}`);
  }
  files['Chat de WhatsApp con Ana.txt'] = strToU8(lines.join('\n') + '\n');
  return Buffer.from(zipSync(files));
}

const FLOOR_PAGE = `<!doctype html><meta charset="utf-8"><input type="file">
<script type="module">
import { unzipSync } from './fflate.js';
document.querySelector('input').addEventListener('change', async (event) => {
  const start = performance.now();
  const entries = unzipSync(new Uint8Array(await event.target.files[0].arrayBuffer()));
  window.__floor = { ms: performance.now() - start, entries: Object.keys(entries).length };
});
</script>`;

// Stamps the moment the file is chosen and the first frame after the chat's first rows are in the page.
function watchImport() {
  window.__import = {};
  document.addEventListener('change', () => { window.__import.chosen = performance.now(); }, true);
  new MutationObserver((_, observer) => {
    if (!document.querySelector('.chat .row')) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => { window.__import.painted = performance.now(); }, 0));
  }).observe(document, { childList: true, subtree: true });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const work = mkdtempSync(join(tmpdir(), 'kivora-import-bench-'));
let browser;
let server;
try {
  const zip = makeExport();
  cpSync(resolve(process.env.KIVORA_PAGE_DIST ?? join(appDir, 'dist')), join(work, 'app'), { recursive: true });
  writeFileSync(join(work, 'floor.html'), FLOOR_PAGE);
  cpSync(fflateBrowser, join(work, 'fflate.js'));
  server = await serveFolder(work);
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const file = { name: 'export.zip', mimeType: 'application/zip', buffer: zip };
  const imports = [];
  const floors = [];
  for (let run = 0; run < RUNS; run++) {
    const floorPage = await browser.newPage();
    await floorPage.goto(server.url + 'floor.html');
    await floorPage.setInputFiles('input', file);
    const floor = await floorPage.waitForFunction(() => window.__floor, null, { timeout: 120_000 }).then((h) => h.jsonValue());
    floors.push(floor.ms);
    await floorPage.close();

    const page = await browser.newPage();
    await page.addInitScript(watchImport);
    await page.goto(server.url + 'app/index.html');
    await page.setInputFiles('.import-drop input', file);
    const t = await page.waitForFunction(() => window.__import.painted && window.__import, null, { timeout: 300_000 })
      .then((h) => h.jsonValue());
    imports.push(t.painted - t.chosen);
    await page.close();
  }
  const floor = median(floors);
  const total = median(imports);
  const goal = 2 * floor + FIRST_PAINT_BUDGET_MS;
  console.log(`export: ${MESSAGES} messages, ${MEDIA} media files, ${(zip.length / 1e6).toFixed(1)} MB ZIP`);
  console.log(`floor (read + fflate unzipSync):   ${floor.toFixed(0)} ms  (runs ${floors.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`import (chosen -> chat painted):   ${total.toFixed(0)} ms  (runs ${imports.map((x) => x.toFixed(0)).join(', ')})`);
  console.log(`ratio ${(total / floor).toFixed(2)}; goal <= 2 x floor + ${FIRST_PAINT_BUDGET_MS} ms = ${goal.toFixed(0)} ms: ${total <= goal ? 'met' : 'NOT met'}`);
} finally {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
}
