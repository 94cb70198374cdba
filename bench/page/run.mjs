// Chat view benchmark in Debian's Chromium and in WebKitGTK (the desktop app's engine, through
// WebKitWebDriver and its MiniBrowser under Xvfb). For 100,000 and 200,000 generated messages it
// prints the real chat view's figures next to a floor measured in the same run and engine: the
// same markup set as static HTML with the same stylesheet and containment.
// Run: node bench/page/run.mjs [--engine=chromium|webkit] [counts...]
// (needs app/node_modules, /usr/bin/chromium; for WebKit also e2e/node_modules, Xvfb, WebKitWebDriver)
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumEngine, servePage, webkitAvailable, webkitEngine } from '../lib/engines.mjs';

const here = dirname(fileURLToPath(import.meta.url));

const args = process.argv.slice(2);
const engines = args.filter((a) => a.startsWith('--engine=')).map((a) => a.slice(9));
if (engines.length === 0) engines.push('chromium', 'webkit');
const counts = args.map(Number).filter((n) => n > 0);
if (counts.length === 0) counts.push(100_000, 200_000);

const server = await servePage(here);
const { url } = server;

const fmt = (ms) => `${ms.toFixed(1)} ms`.padStart(11);
const mib = (m) => `${m.toFixed(0)} MiB`.padStart(11);
const ratio = (a, b) => `${(a / b).toFixed(2)}x`.padStart(7);

try {
  for (const engineName of engines) {
    if (engineName === 'webkit' && !webkitAvailable()) {
      console.log('\nWebKitGTK: skipped (MiniBrowser or e2e/node_modules missing)');
      continue;
    }
    // A fresh browser per size: resident memory is a high-water mark, and the floor page of a
    // smaller chat would otherwise count towards the larger one's figure.
    for (const count of counts) {
      const engine = engineName === 'webkit' ? await webkitEngine() : await chromiumEngine();
      try {
        const page = await engine.open(url);
        const run = await page.call('product', count);
        const typing = await page.call('typing');
        const jump = await page.call('jumping');
        const memory = engine.memory();
        const html = await page.call('markup');
        await page.close();

        const floorPage = await engine.open(url);
        const floor = await floorPage.call('floor', html);
        const floorMemory = engine.memory();
        await floorPage.close();

        console.log(`\n${count} messages (${run.rows} rows and notices), ${engine.name}`);
        console.log(`  first paint      ${fmt(run.firstPaint)}   floor (static HTML, complete) ${fmt(floor.complete)} ${ratio(run.firstPaint, floor.complete)}   goal <= 500 ms at 100k`);
        console.log(`  complete DOM     ${fmt(run.complete)}   floor ${fmt(floor.complete)} ${ratio(run.complete, floor.complete)}   goal <= 1.50x`);
        console.log(`  longest task     ${fmt(run.longestTask)}   after first paint (${run.taskSource})   goal <= 100 ms`);
        console.log(`  search keystroke ${fmt(typing.work)}   median work in its frame; floor (a header text change) ${fmt(typing.floor)} ${ratio(typing.work, typing.floor)}   goal <= 16 ms`);
        console.log(`                   to the next frame ${fmt(typing.toFrame)}; the header text change on the static floor ${fmt(floor.textChange)}`);
        console.log(`  date jump        ${fmt(jump.work)}   median work in its frame; floor scrollIntoView ${fmt(floor.jump.work)} ${ratio(jump.work, floor.jump.work)}   goal <= 16 ms`);
        console.log(`                   to the next frame ${fmt(jump.toFrame)}; floor ${fmt(floor.jump.toFrame)} ${ratio(jump.toFrame, floor.jump.toFrame)}`);
        console.log(`  renderer memory  ${mib(memory)}   floor ${mib(floorMemory)} ${ratio(memory, floorMemory)}   goal <= 1024 MiB at 200k`);
      } finally {
        await engine.quit();
      }
    }
  }
} finally {
  await server.close();
}
