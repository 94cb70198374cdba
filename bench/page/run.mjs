// Chat view benchmark in Debian's Chromium. For 100,000 and 200,000 generated messages it prints
// the real chat view's figures next to a floor measured in the same run and engine: the same
// markup set as static HTML with the same stylesheet and containment.
// Run: node bench/page/run.mjs [counts...]   (needs app/node_modules and /usr/bin/chromium)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const appDir = join(here, '..', '..', 'app');
const load = (path) => import(pathToFileURL(join(appDir, 'node_modules', path)).href);
const vite = await load('vite/dist/node/index.js');
const { default: preact } = await load('@preact/preset-vite/dist/esm/index.mjs');
const { chromium } = await load('playwright-core/index.mjs');

const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const counts = process.argv.slice(2).map(Number).filter((n) => n > 0);
if (counts.length === 0) counts.push(100_000, 200_000);

const outDir = mkdtempSync(join(tmpdir(), 'kivora-page-bench-'));
const alias = [{ find: /^preact(\/.*)?$/, replacement: join(appDir, 'node_modules/preact') + '$1' }];
await vite.build({
  root: here, base: './', logLevel: 'warn', configFile: false, plugins: [preact()], resolve: { alias },
  build: { outDir, emptyOutDir: true, assetsInlineLimit: 0 },
});
const server = await vite.preview({ root: here, configFile: false, logLevel: 'warn', build: { outDir },
  preview: { port: 0, host: '127.0.0.1' } });
const url = server.resolvedUrls.local[0];

/** Resident memory of the largest renderer process of this browser, in MiB. */
function rendererMiB(profile) {
  const rows = execFileSync('ps', ['-eo', 'rss=,args='], { encoding: 'utf8', maxBuffer: 1 << 24 }).split('\n');
  let largest = 0;
  for (const row of rows) {
    if (!row.includes('--type=renderer') || !row.includes(profile)) continue;
    largest = Math.max(largest, Number(row.trim().split(/\s+/)[0]) / 1024);
  }
  return largest;
}

const profile = mkdtempSync(join(tmpdir(), 'kivora-page-bench-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium', args: FLAGS, headless: true, viewport: { width: 900, height: 1000 },
});
const fmt = (ms) => `${ms.toFixed(1)} ms`.padStart(11);
const ratio = (a, b) => `${(a / b).toFixed(2)}x`.padStart(7);

try {
  for (const count of counts) {
    const page = await context.newPage();
    await page.goto(url);
    const run = await page.evaluate((n) => window.bench.product(n), count);
    const typing = await page.evaluate(() => window.bench.typing());
    const jump = await page.evaluate(() => window.bench.jumping());
    const memory = rendererMiB(profile);
    const html = await page.evaluate(() => window.bench.markup());
    await page.close();

    const floorPage = await context.newPage();
    await floorPage.goto(url);
    const floor = await floorPage.evaluate((markup) => window.bench.floor(markup), html);
    const floorMemory = rendererMiB(profile);
    await floorPage.close();

    console.log(`\n${count} messages (${run.rows} rows and notices), Chromium`);
    console.log(`  first paint      ${fmt(run.firstPaint)}   floor (static HTML, complete) ${fmt(floor.complete)} ${ratio(run.firstPaint, floor.complete)}   goal <= 500 ms at 100k`);
    console.log(`  complete DOM     ${fmt(run.complete)}   floor ${fmt(floor.complete)} ${ratio(run.complete, floor.complete)}   goal <= 1.50x`);
    console.log(`  longest task     ${fmt(run.longestTask)}   (after first paint)                goal <= 100 ms`);
    console.log(`  search keystroke ${fmt(typing)}   median to next frame            goal <= 16 ms`);
    console.log(`  date jump        ${fmt(jump)}   floor scrollIntoView ${fmt(floor.jump)} ${ratio(jump, floor.jump)}   goal <= 16 ms`);
    console.log(`  renderer memory  ${`${memory.toFixed(0)} MiB`.padStart(11)}   floor ${`${floorMemory.toFixed(0)} MiB`.padStart(11)} ${ratio(memory, floorMemory)}   goal <= 1024 MiB at 200k`);
  }
} finally {
  await context.close();
  await server.close();
  rmSync(outDir, { recursive: true, force: true });
  rmSync(profile, { recursive: true, force: true });
}
