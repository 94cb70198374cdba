// The two engines the page benchmarks run in, each driven from Node: Debian's Chromium through
// playwright-core, and WebKitGTK (the desktop app's engine) through WebKitWebDriver and its
// MiniBrowser under Xvfb. Each opens a URL and calls `window.bench[name](arg)` inside the page.
// Needs app/node_modules and /usr/bin/chromium; for WebKit also e2e/node_modules, Xvfb, WebKitWebDriver.
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const appDir = join(root, 'app');
/** A module of the page's own dependencies. */
export const loadAppModule = (path) => import(pathToFileURL(join(appDir, 'node_modules', path)).href);

const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** Resident memory of the largest process whose command line has every marker, in MiB. */
export function largestMiB(...markers) {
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

export async function chromiumEngine() {
  const { chromium } = await loadAppModule('playwright-core/index.mjs');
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

export async function webkitEngine() {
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

/** Whether WebKitGTK can be driven on this machine. */
export function webkitAvailable() {
  return existsSync(MINIBROWSER) && existsSync(join(root, 'e2e/node_modules/selenium-webdriver'));
}

/** Builds a benchmark page folder with Vite and serves it; returns its URL and a close function. */
export async function servePage(pageDir) {
  const vite = await loadAppModule('vite/dist/node/index.js');
  // The app's own plugins (Preact, WebAssembly text), so that a page builds as the app does.
  const { config } = await vite.loadConfigFromFile({ command: 'build', mode: 'production' }, join(appDir, 'vite.config.ts'), appDir, 'error');
  const outDir = mkdtempSync(join(tmpdir(), 'kivora-bench-page-'));
  const alias = [{ find: /^preact(\/.*)?$/, replacement: join(appDir, 'node_modules/preact') + '$1' }];
  await vite.build({
    root: pageDir, base: './', logLevel: 'error', configFile: false, plugins: config.plugins, resolve: { alias },
    build: { outDir, emptyOutDir: true, assetsInlineLimit: 0 },
  });
  const server = await vite.preview({ root: pageDir, configFile: false, logLevel: 'error', build: { outDir },
    preview: { port: 0, host: '127.0.0.1' } });
  return {
    url: server.resolvedUrls.local[0],
    async close() {
      await server.close();
      rmSync(outDir, { recursive: true, force: true });
    },
  };
}
