// Chat view benchmark in Debian's Chromium and in WebKitGTK (the desktop app's engine, through
// WebKitWebDriver and its MiniBrowser under Xvfb). For 100,000 and 200,000 generated messages it
// prints the real chat view's figures next to a floor measured in the same run and engine: the
// same markup set as static HTML with the same stylesheet and containment.
// Run: node bench/page/run.mjs [--engine=chromium|webkit] [counts...]
// (needs app/node_modules, /usr/bin/chromium; for WebKit also e2e/node_modules, Xvfb, WebKitWebDriver)
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const appDir = join(root, 'app');
const load = (path) => import(pathToFileURL(join(appDir, 'node_modules', path)).href);
const vite = await load('vite/dist/node/index.js');
const { default: preact } = await load('@preact/preset-vite/dist/esm/index.mjs');

const args = process.argv.slice(2);
const engines = args.filter((a) => a.startsWith('--engine=')).map((a) => a.slice(9));
if (engines.length === 0) engines.push('chromium', 'webkit');
const counts = args.map(Number).filter((n) => n > 0);
if (counts.length === 0) counts.push(100_000, 200_000);

const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** Resident memory of the largest process whose command line has every marker, in MiB. */
function largestMiB(...markers) {
  const rows = execFileSync('ps', ['-eo', 'rss=,args='], { encoding: 'utf8', maxBuffer: 1 << 24 }).split('\n');
  let largest = 0;
  for (const row of rows) {
    if (markers.every((m) => row.includes(m))) largest = Math.max(largest, Number(row.trim().split(/\s+/)[0]) / 1024);
  }
  return largest;
}

async function freePort() {
  const server = net.createServer().listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

async function chromiumEngine() {
  const { chromium } = await load('playwright-core/index.mjs');
  const profile = mkdtempSync(join(tmpdir(), 'kivora-page-bench-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS, headless: true, viewport: { width: 900, height: 1000 },
  });
  return {
    name: 'Chromium',
    async open(url) {
      const page = await context.newPage();
      await page.goto(url);
      return {
        call: (fn, arg) => page.evaluate(([f, a]) => window.bench[f](a), [fn, arg]),
        close: () => page.close(),
      };
    },
    memory: () => largestMiB('--type=renderer', profile),
    async quit() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function webkitEngine() {
  const require = createRequire(join(root, 'e2e', 'package.json'));
  const { WebDriver } = require('selenium-webdriver');
  const { Executor, HttpClient } = require('selenium-webdriver/http');
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1100x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve) => xvfb.stdio[3].once('data', (d) => resolve(`:${String(d).trim()}`)));
  const home = mkdtempSync(join(tmpdir(), 'kivora-page-bench-home-'));
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
    { env: { ...process.env, DISPLAY: display, HOME: home, NO_AT_BRIDGE: '1' }, stdio: 'ignore' });
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => resolve(socket.end() && true)).on('error', () => resolve(false));
    });
    if (up) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  const capabilities = new Map([['webkitgtk:browserOptions', { binary: MINIBROWSER, args: ['--automation'] }]]);
  const driver = WebDriver.createSession(new Executor(new HttpClient(`http://127.0.0.1:${port}`)), capabilities);
  await driver.manage().setTimeouts({ script: 30 * 60 * 1000 });
  await driver.manage().window().setRect({ width: 900, height: 1000 });
  return {
    name: 'WebKitGTK',
    async open(url) {
      await driver.get(url);
      return {
        call: (fn, arg) => driver.executeAsyncScript(
          'const done = arguments[2]; Promise.resolve(window.bench[arguments[0]](arguments[1])).then(done);', fn, arg),
        close: () => driver.get('about:blank'),
      };
    },
    memory: () => largestMiB('WebKitWebProcess'),
    async quit() {
      await driver.quit().catch(() => {});
      driverProcess.kill();
      xvfb.kill();
      rmSync(home, { recursive: true, force: true });
    },
  };
}

const outDir = mkdtempSync(join(tmpdir(), 'kivora-page-bench-'));
const alias = [{ find: /^preact(\/.*)?$/, replacement: join(appDir, 'node_modules/preact') + '$1' }];
await vite.build({
  root: here, base: './', logLevel: 'error', configFile: false, plugins: [preact()], resolve: { alias },
  build: { outDir, emptyOutDir: true, assetsInlineLimit: 0 },
});
const server = await vite.preview({ root: here, configFile: false, logLevel: 'error', build: { outDir },
  preview: { port: 0, host: '127.0.0.1' } });
const url = server.resolvedUrls.local[0];

const fmt = (ms) => `${ms.toFixed(1)} ms`.padStart(11);
const mib = (m) => `${m.toFixed(0)} MiB`.padStart(11);
const ratio = (a, b) => `${(a / b).toFixed(2)}x`.padStart(7);

try {
  for (const engineName of engines) {
    if (engineName === 'webkit' && !(existsSync(MINIBROWSER) && existsSync(join(root, 'e2e/node_modules/selenium-webdriver')))) {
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
  rmSync(outDir, { recursive: true, force: true });
}
