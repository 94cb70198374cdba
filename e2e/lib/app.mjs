// Harness for end-to-end tests of the desktop app: it runs build/bin/kivorachat under its own Xvfb display,
// drives it through WebKitWebDriver with selenium-webdriver, and packs fixture memory files.
//
// API
//   launchApp(options?) -> Promise<App>        start the app and wait until the page is loaded and the bridge is up
//     options.args        extra program arguments (e.g. [memoryPath] to start on a file)
//     options.env         extra environment (e.g. { KIVORA_TEST_OPEN_FILE: path, KIVORA_TEST_ASK: 'yes',
//                         KIVORA_TEST_SAVE_FILE: path })
//     options.home        reuse a HOME made by an earlier launch (restart); default: a new temporary one
//     options.masterKey   the master key setting; default TEST_MASTER_KEY; null leaves it unset
//     options.waitForBridge  default true: wait for window.kivoraHost
//     options.commandLimitMs  longest wait for one WebDriver command's answer (default two minutes); past it
//                         the command fails with what the app's processes were doing
//     options.userEnv     run in the caller's own HOME/XDG folders and master key setting instead of temporary
//                         ones (for ./run.sh without a display); home, masterKey and the ALSA sink are not touched
//   App
//     .driver             the selenium WebDriver session (the real window `main`)
//     .home, .dataDir, .downloadsDir, .configDir   the temporary HOME and the app's folders inside it
//     .openedUris()       the addresses the app asked the default browser (or PDF viewer) to open: a test HOME's
//                         default browser and PDF viewer only note them
//     .invoke(cmd, args)  -> { ok: true, value } | { ok: false, error }  through window.kivoraHost.invoke
//     .script(fn, ...args)       run a function in the page (synchronous result)
//     .until(fn, what, ...args)  poll a page function until it gives a truthy value (see waitFor)
//     .asyncScript(fn, ...args)  run an async function in the page and wait for its result
//     .fetch(url)         -> { status, headers: [[name, value]...], size, text } as the page's fetch sees it
//     .appPid()           the app's process id
//     .webProcessPids()   the ids of the app's web processes
//     .restart(options?, { by }?)  close this run (as .close({ by })) and launch again with the same HOME
//                         (and the same options unless given)
//     .close({ by }?)     end the app as a user does and check that it ended cleanly: exit status 0 and no
//                         documents folder left behind; then stop every process of this run. The HOME is kept.
//                         by: 'window' (default: the window manager's close message), 'SIGTERM', 'SIGHUP',
//                         'SIGINT'
//     .kill()             crash the app on purpose (SIGKILL), then stop every process of this run
//     .exitStatus         the app's exit status once it has ended (128 + signal number for a signal)
//     .endedBy            how close() ended it: `by`, or a SIGTERM with the reason when no window took the close
//                         message
//     .dispose()          close() and remove the HOME (never the user's own)
//   packMemory(description, options?) -> Promise<string>  write a .kivora file from a description and return its path
//     description: { manifest, chat, media: { name: Buffer|string }, files: { 'themes/x/theme.json': ... } }
//           manifest/chat may be objects (serialised as JSON) or raw strings/Buffers
//     options: { out, key (default TEST_MASTER_KEY), store: true for stored entries }
//   packFolder(folder, out, options?) -> Promise<string>  pack a folder laid out like the inner archive
//   tempDir(prefix?) -> string     a new temporary folder, removed when the process exits
//   waitFor(fn, what?, { timeout, interval }?) -> the first truthy value of (async) fn, polled
//   TEST_MASTER_KEY, ROOT, BIN_DIR, APP_BINARY, PACK_BINARY, APP_ID
//
// One Xvfb display is started per test process (so ctest can run test files in parallel); each launch gets
// its own WebKitWebDriver on a free port. Media plays into a null ALSA sink configured in the HOME.
import { spawn, execFile, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { createRequire } from 'node:module';
import { centre, isDrawn, scrollToDayOf } from './reveal.mjs';

const require = createRequire(import.meta.url);
const { WebDriver } = require('selenium-webdriver');
const { Executor, HttpClient } = require('selenium-webdriver/http');

const execFileAsync = promisify(execFile);

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const BIN_DIR = process.env.KIVORA_BIN_DIR || path.join(ROOT, 'build', 'bin');
export const APP_BINARY = path.join(BIN_DIR, 'kivorachat');
export const PACK_BINARY = path.join(BIN_DIR, 'kivora-pack');
const CLOSE_WINDOW_BINARY = path.join(BIN_DIR, 'kivora-e2e-close-window');
// WebKitWebDriver starts this in place of the app, so that the app's exit status can be read.
const RECORDED_RUN = path.join(path.dirname(fileURLToPath(import.meta.url)), 'recorded-run.sh');
export const APP_ID = 'app.kivorachat.desktop';
// A key for tests only; every fixture is packed with it.
export const TEST_MASTER_KEY = '00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff';
// Longest wait for the answer to one WebDriver command; a launch may set its own (`commandLimitMs`).
const COMMAND_LIMIT_MS = 120000;

const tempDirs = [];
const cleanups = [];
process.on('exit', () => {
  for (const fn of cleanups) {
    try {
      fn();
    } catch {
      // the process is exiting; nothing more to do
    }
  }
  for (const dir of tempDirs) fs.rmSync(dir, { recursive: true, force: true });
});

// A run stopped by a signal still removes its displays, drivers and folders.
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => process.exit(128 + os.constants.signals[signal]));
}

export function tempDir(prefix = 'kivora-e2e-') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  tempDirs.push(dir);
  return dir;
}

async function freePort() {
  const server = net.createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  await once(server, 'close');
  return port;
}

// Every live process as /proc/<pid>/stat gives it: id, command name (up to 15 characters), parent and group.
function processes() {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      // Fields after the command name (which may hold spaces): state, ppid, pgrp...
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (fields[0] === 'Z') continue;
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      found.push({ pid: Number(entry), name, ppid: Number(fields[1]), pgrp: Number(fields[2]) });
    } catch {
      // the process ended while we looked
    }
  }
  return found;
}

// The processes of a process group.
function groupMembers(pgid) {
  return processes().filter((p) => p.pgrp === pgid).map((p) => p.pid);
}

function killGroup(child, signal = 'SIGTERM') {
  if (child.exitCode !== null || child.signalCode !== null) return;
  try {
    process.kill(-child.pid, signal);
  } catch {
    // already gone
  }
}

async function stopGroup(child, graceMs = 3000) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = once(child, 'exit');
  killGroup(child, 'SIGTERM');
  const timer = setTimeout(() => killGroup(child, 'SIGKILL'), graceMs);
  await exited;
  clearTimeout(timer);
}

/**
 * What the processes of a group are doing: each one's state and the kernel call it waits in, and the
 * threads' stacks of the app and its web processes when gdb is at hand.
 */
function groupReport(pgid) {
  const members = processes().filter((p) => p.pgrp === pgid);
  if (members.length === 0) return '(no process left in the group)';
  const run = (command, args) => {
    try {
      return execFileSync(command, args, { encoding: 'utf8', timeout: 30000, stdio: ['ignore', 'pipe', 'ignore'] });
    } catch (error) {
      return String(error.stdout || '');
    }
  };
  const lines = [run('ps', ['-o', 'pid,ppid,stat,wchan:32,etimes,args', '-p', members.map((p) => p.pid).join(',')])];
  for (const { pid, name } of members) {
    if (name !== 'kivorachat' && !name.startsWith('WebKitWebProces')) continue;
    const stacks = run('gdb', ['-p', String(pid), '-batch', '-ex', 'thread apply all bt 12'])
      .split('\n').filter((line) => /^(Thread|#)/.test(line));
    if (stacks.length) lines.push(`${name} ${pid}:`, ...stacks);
  }
  return lines.join('\n');
}

/**
 * Sends WebDriver commands, failing one that has no answer after `limitMs`: a page or driver that
 * stops answering then fails its test at once, saying what the app's processes were doing, instead
 * of holding it until the test run's own time limit with nothing printed.
 */
class BoundedExecutor extends Executor {
  constructor(client, limitMs, pgid) {
    super(client);
    this.limitMs = limitMs;
    this.pgid = pgid;
  }

  execute(command) {
    let timer;
    const stalled = new Promise((_resolve, reject) => {
      timer = setTimeout(() => {
        reject(new Error(`WebDriver gave no answer to ${command.getName()} within ${this.limitMs / 1000} s; ` +
          `the app's processes:\n${groupReport(this.pgid)}`));
      }, this.limitMs);
    });
    return Promise.race([super.execute(command), stalled]).finally(() => clearTimeout(timer));
  }
}

let displayPromise = null;

// The display of this test process, started on first use.
function display() {
  if (!displayPromise) {
    displayPromise = new Promise((resolve, reject) => {
      const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
        stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
        detached: true,
      });
      cleanups.push(() => killGroup(xvfb, 'SIGKILL'));
      let out = '';
      const onExit = (code) => reject(new Error(`Xvfb exited (${code}) before giving a display`));
      xvfb.on('exit', onExit);
      xvfb.stdio[3].on('data', (d) => {
        out += d;
        if (!out.includes('\n')) return;
        // Nothing of Xvfb may keep this process alive; it is killed when the process exits.
        xvfb.off('exit', onExit);
        xvfb.stdio[3].destroy();
        xvfb.unref();
        resolve(`:${out.trim()}`);
      });
    });
  }
  return displayPromise;
}

/** Where the HOME's default browser writes each address it is asked to open, one a line. */
const OPENED_URIS = 'opened-uris.txt';

// The default web browser and PDF viewer of a test HOME: it opens nothing and notes each address it was given.
function installTestBrowser(home) {
  const program = path.join(home, 'test-browser.sh');
  fs.writeFileSync(program, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${path.join(home, OPENED_URIS)}'\n`, { mode: 0o755 });
  const applications = path.join(home, '.local', 'share', 'applications');
  fs.mkdirSync(applications, { recursive: true });
  fs.writeFileSync(path.join(applications, 'kivora-test-browser.desktop'), [
    '[Desktop Entry]', 'Type=Application', 'Name=Test browser', `Exec=${program} %u`, 'NoDisplay=true',
    'MimeType=x-scheme-handler/http;x-scheme-handler/https;application/pdf;', '',
  ].join('\n'));
  fs.writeFileSync(path.join(home, '.config', 'mimeapps.list'), [
    '[Default Applications]', 'x-scheme-handler/http=kivora-test-browser.desktop', 'x-scheme-handler/https=kivora-test-browser.desktop',
    'application/pdf=kivora-test-browser.desktop', '',
  ].join('\n'));
}

function makeHome() {
  const home = tempDir('kivora-home-');
  for (const sub of ['.local/share', '.config', '.cache', 'Downloads', 'runtime']) {
    fs.mkdirSync(path.join(home, sub), { recursive: true, mode: 0o700 });
  }
  // Headless media playback: the default ALSA device discards everything.
  fs.writeFileSync(path.join(home, '.asoundrc'), 'pcm.!default { type null }\n');
  fs.writeFileSync(path.join(home, '.config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
  installTestBrowser(home);
  return home;
}

// The environment of a test run: everything the app reads lives in the temporary HOME.
function testEnv(home, masterKey) {
  return {
    PATH: process.env.PATH,
    LANG: process.env.LANG || 'C.UTF-8',
    HOME: home,
    XDG_DATA_HOME: path.join(home, '.local', 'share'),
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    XDG_RUNTIME_DIR: path.join(home, 'runtime'),
    NO_AT_BRIDGE: '1',
    GTK_A11Y: 'none',
    ...(masterKey === null ? {} : { KIVORA_MASTER_KEY: masterKey || TEST_MASTER_KEY }),
  };
}

export async function waitFor(fn, what = 'condition', { timeout = 20000, interval = 100 } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await fn();
      if (value) return value;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
    await new Promise((r) => setTimeout(r, interval));
  }
}

class App {
  constructor(fields) {
    Object.assign(this, fields);
  }

  get dataDir() {
    return path.join(this.home, '.local', 'share', APP_ID);
  }

  get downloadsDir() {
    return path.join(this.home, 'Downloads');
  }

  get configDir() {
    return path.join(this.home, '.config');
  }

  /** The addresses the app has asked the default browser to open so far, oldest first. */
  openedUris() {
    const file = path.join(this.home, OPENED_URIS);
    return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
  }

  script(fn, ...args) {
    return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  }

  until(fn, what, ...args) {
    return waitFor(() => this.script(fn, ...args), what);
  }

  /** Scrolls the chat to `selector` as a reader would and centres it once it is drawn. */
  async reveal(selector) {
    await this.script(scrollToDayOf, selector);
    await this.until(isDrawn, `${selector} drawn`, selector);
    await this.script(centre, selector);
  }

  asyncScript(fn, ...args) {
    return this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
         .then(done, (e) => done({ __error: String(e && e.message ? e.message : e) }));`,
      ...args,
    );
  }

  invoke(cmd, args = {}) {
    return this.asyncScript(
      (c, a) =>
        window.kivoraHost.invoke(c, a).then(
          (value) => ({ ok: true, value }),
          (error) => ({ ok: false, error }),
        ),
      cmd,
      args,
    );
  }

  fetch(url) {
    return this.asyncScript(async (u) => {
      const response = await fetch(u);
      const body = await response.arrayBuffer();
      return {
        status: response.status,
        headers: [...response.headers],
        size: body.byteLength,
        text: new TextDecoder().decode(body.slice(0, 4096)),
      };
    }, url);
  }

  // The app's own process: WebKitWebDriver's grandchild, in the driver's process group.
  appPid() {
    const binary = fs.realpathSync(APP_BINARY);
    return groupMembers(this.driverProcess.pid).find((pid) => {
      try {
        return fs.readlinkSync(`/proc/${pid}/exe`) === binary;
      } catch {
        return false;
      }
    });
  }

  // The app's web processes: its children that WebKit named WebKitWebProcess.
  webProcessPids() {
    const appPid = this.appPid();
    return processes().filter((p) => p.ppid === appPid && p.name.startsWith('WebKitWebProces')).map((p) => p.pid);
  }

  // The folders of decrypted documents this run's app could have left behind.
  leftDocumentFolders() {
    const runtime = path.join(this.home, 'runtime');
    if (this.options.userEnv || !fs.existsSync(runtime)) return [];
    return fs.readdirSync(runtime).filter((name) => name.startsWith('kivorachat-documents-'));
  }

  async waitForExit() {
    const status = await waitFor(
      () => (fs.existsSync(this.statusFile) ? fs.readFileSync(this.statusFile, 'utf8').trim() || null : null),
      'the app to exit',
      { timeout: 30000 },
    );
    this.exitStatus = Number(status);
    return this.exitStatus;
  }

  async close({ by = 'window' } = {}) {
    if (this.closed) return;
    this.closed = true;
    try {
      if (!fs.existsSync(this.statusFile)) {
        const pid = this.appPid();
        if (pid === undefined) throw new Error('the app is not running');
        this.endedBy = by;
        if (by === 'window') {
          const env = { ...process.env, DISPLAY: this.display };
          let why = '';
          const asked = await waitFor(
            () => execFileAsync(CLOSE_WINDOW_BINARY, [String(pid)], { env, timeout: 5000 }).then(
              () => true,
              (error) => {
                why = String(error.stderr || error.message).trim();
                return false;
              },
            ),
            'a window to close',
            { timeout: 10000 },
          ).catch(() => false);
          if (!asked) {
            // Ending the app is what matters here; a test of the window close itself checks endedBy.
            this.endedBy = `SIGTERM, as no window took the close message (${why})`;
            console.warn(`kivora e2e: ${this.endedBy}`);
            try {
              process.kill(pid, 'SIGTERM');
            } catch {
              // It ended on its own meanwhile; its exit status says how.
            }
          }
        } else {
          process.kill(pid, by);
        }
      }
      const status = await this.waitForExit();
      if (status !== 0) throw new Error(`the app ended with status ${status} when closed by ${by}`);
      const left = this.leftDocumentFolders();
      if (left.length) throw new Error(`the app left its documents folder behind: ${left.join(', ')}`);
    } finally {
      await stopGroup(this.driverProcess);
    }
  }

  async kill() {
    if (this.closed) return;
    this.closed = true;
    try {
      const pid = this.appPid();
      if (pid !== undefined) process.kill(pid, 'SIGKILL');
      await this.waitForExit();
    } finally {
      await stopGroup(this.driverProcess);
    }
  }

  async restart(options = {}, { by = 'window' } = {}) {
    await this.close({ by });
    return launchApp({ ...this.options, ...options, home: this.home });
  }

  async dispose() {
    await this.close();
    if (!this.options.userEnv) fs.rmSync(this.home, { recursive: true, force: true });
  }
}

// The inodes of the sockets listening on 127.0.0.1:`port`, from the kernel's table.
function listeningInodes(port) {
  const local = `0100007F:${port.toString(16).toUpperCase().padStart(4, '0')}`;
  const inodes = new Set();
  for (const line of fs.readFileSync('/proc/net/tcp', 'utf8').split('\n').slice(1)) {
    const [, address, , state, , , , , , inode] = line.trim().split(/\s+/);
    if (address === local && state === '0A') inodes.add(inode);
  }
  return inodes;
}

// Whether process `pid` holds a socket listening on 127.0.0.1:`port`.
function listensOn(pid, port) {
  const inodes = listeningInodes(port);
  if (inodes.size === 0) return false;
  try {
    return fs.readdirSync(`/proc/${pid}/fd`).some((fd) => {
      try {
        return inodes.has(/^socket:\[(\d+)\]$/.exec(fs.readlinkSync(`/proc/${pid}/fd/${fd}`))?.[1]);
      } catch {
        return false;
      }
    });
  } catch {
    return false;
  }
}

/**
 * Starts a WebKitWebDriver on a free port and waits until that very process listens there. The port
 * is free when picked, but test processes running side by side may pick the same one: the driver
 * that loses it ends, and a harness that only knocked on the port would start its app through the
 * other test's driver, in that test's HOME. Then it tries again on another port.
 */
async function startDriver(env) {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env,
      stdio: ['ignore', 'ignore', process.env.KIVORA_E2E_VERBOSE ? 'inherit' : 'ignore'],
      detached: true,
    });
    cleanups.push(() => killGroup(driverProcess, 'SIGKILL'));
    // A test that fails before closing its app must not keep this process alive: the exit handler stops it.
    driverProcess.unref();
    const ended = () => driverProcess.exitCode !== null || driverProcess.signalCode !== null;
    const outcome = await waitFor(() => (ended() ? 'ended' : listensOn(driverProcess.pid, port) && 'listening'), 'WebKitWebDriver');
    if (outcome === 'listening') return { driverProcess, port };
    if (attempt === 3) throw new Error(`WebKitWebDriver ended before it listened, on ${attempt} ports in turn`);
  }
}

export async function launchApp(options = {}) {
  if (!fs.existsSync(APP_BINARY)) throw new Error(`${APP_BINARY} is missing: build the default preset first`);
  const home = options.userEnv ? os.homedir() : options.home || makeHome();
  const env = options.userEnv ? { ...process.env } : testEnv(home, options.masterKey);
  const statusFile = path.join(tempDir('kivora-status-'), 'status');
  const displayName = await display();
  Object.assign(env, { DISPLAY: displayName }, options.env || {}, {
    KIVORA_E2E_APP: APP_BINARY,
    KIVORA_E2E_STATUS_FILE: statusFile,
  });
  const { driverProcess, port } = await startDriver(env);
  const server = `http://127.0.0.1:${port}`;

  const capabilities = new Map([
    ['webkitgtk:browserOptions', { binary: RECORDED_RUN, args: ['--automation', ...(options.args || [])] }],
  ]);
  let driver;
  try {
    const executor = new BoundedExecutor(new HttpClient(server), options.commandLimitMs ?? COMMAND_LIMIT_MS, driverProcess.pid);
    driver = WebDriver.createSession(executor, capabilities);
    await driver.getSession();
  } catch (e) {
    await stopGroup(driverProcess);
    throw e;
  }
  const app = new App({
    driver,
    driverProcess,
    home,
    statusFile,
    display: displayName,
    options: { ...options, home: undefined },
    closed: false,
  });
  try {
    await waitFor(
      async () =>
        app.script(
          (needBridge) => document.readyState === 'complete' && (!needBridge || typeof window.kivoraHost === 'object'),
          options.waitForBridge !== false,
        ),
      'the page to load',
    );
  } catch (e) {
    await app.kill();
    throw e;
  }
  return app;
}

async function writeEntries(dir, entries) {
  for (const [name, content] of Object.entries(entries)) {
    const file = path.join(dir, name);
    await fs.promises.mkdir(path.dirname(file), { recursive: true });
    await fs.promises.writeFile(file, content);
  }
}

function jsonOrRaw(value) {
  return typeof value === 'string' || Buffer.isBuffer(value) ? value : JSON.stringify(value);
}

export async function packFolder(folder, out, { key = TEST_MASTER_KEY, store = false } = {}) {
  const args = [...(store ? ['--store'] : []), folder, out];
  await execFileAsync(PACK_BINARY, args, { env: { ...process.env, KIVORA_MASTER_KEY: key } });
  return out;
}

export async function packMemory(description = {}, { out, key = TEST_MASTER_KEY, store = false } = {}) {
  const folder = tempDir('kivora-fixture-');
  const entries = {};
  if (description.manifest !== undefined) entries['manifest.json'] = jsonOrRaw(description.manifest);
  if (description.chat !== undefined) entries['chat.json'] = jsonOrRaw(description.chat);
  for (const [name, content] of Object.entries(description.media || {})) entries[`media/${name}`] = content;
  Object.assign(entries, description.files || {});
  await writeEntries(folder, entries);
  const target = out || path.join(tempDir('kivora-memory-'), 'memory.kivora');
  return packFolder(folder, target, { key, store });
}
