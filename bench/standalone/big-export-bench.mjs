// Stand-alone import of a 5 GB export, in Debian's Chromium: a chat whose videos are large files stored
// in the ZIP (as phones store video), against the same chat with small media, made in the same run.
// Prints the time from the file being chosen to the chat's first rows painted, and what the page holds
// in memory once they are (its renderer's resident memory and its JavaScript heap), for both exports.
// Goals: first rows within 1.5 x (plus 300 ms) those of the small export; at most 250 MB more memory.
// Both exports are written to a temporary folder and removed at the end.
// Run after building the page: node bench/standalone/big-export-bench.mjs
//   KIVORA_PAGE_DIST: another build; KIVORA_BIG_EXPORT_GB: the big export's size (default 5).
import { closeSync, cpSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync, statSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { crc32 } from 'node:zlib';

const appDir = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'app');
const load = (path) => import(pathToFileURL(join(appDir, path)).href);
const { chromium } = await load('node_modules/playwright-core/index.mjs');
const { serveFolder } = await load('e2e/lib/staticServer.mjs');
const { makePng } = await load('e2e/lib/fixtures.mjs');

const MESSAGES = 20_000;
const VIDEOS = 40;
const PHOTOS = 200;
const BIG_BYTES = Number(process.env.KIVORA_BIG_EXPORT_GB ?? 5) * 2 ** 30;
const RUNS = 3;
const TIME_FACTOR = 1.5;
const TIME_ALLOWANCE_MS = 300;
const MEMORY_ALLOWANCE_MB = 250;

/** The chat text and its media names: photos and videos spread over the conversation. */
function makeChat() {
  const words = 'hola qué tal mañana vamos cena película canción viaje playa café jajaja vale genial besos'.split(' ');
  const lines = ['Los mensajes y las llamadas están cifrados de extremo a extremo.'];
  const videos = [];
  const photos = [];
  const videoEvery = Math.floor(MESSAGES / VIDEOS);
  const photoEvery = Math.floor(MESSAGES / PHOTOS);
  for (let i = 0; i < MESSAGES; i++) {
    const day = new Date(Date.UTC(2019, 0, 1) + Math.floor(i / 40) * 86_400_000);
    const date = `${day.getUTCDate()}/${day.getUTCMonth() + 1}/${String(day.getUTCFullYear()).slice(2)}`;
    const time = `${1 + (i % 12)}:${String(i % 60).padStart(2, '0')}\u202F${i % 2 ? 'p.\u202Fm.' : 'a.\u202Fm.'}`;
    let body;
    if (i % videoEvery === videoEvery - 1 && videos.length < VIDEOS) {
      videos.push(`VID-2019${String(i).padStart(6, '0')}-WA0001.mp4`);
      body = `${videos.at(-1)} (archivo adjunto)`;
    } else if (i % photoEvery === 3 && photos.length < PHOTOS) {
      photos.push(`IMG-2019${String(i).padStart(6, '0')}-WA0001.jpg`);
      body = `${photos.at(-1)} (archivo adjunto)`;
    } else {
      body = Array.from({ length: 3 + (i % 9) }, (_, k) => words[(i + k * 5) % words.length]).join(' ');
    }
    lines.push(`${date}, ${time} - ${['Ana', 'Yo'][i % 2]}: ${body}`);
  }
  return { text: Buffer.from(lines.join('\n') + '\n'), videos, photos };
}

/**
 * Writes a ZIP of stored entries straight to disk, with ZIP64 records (every entry carries its sizes
 * and offset in the ZIP64 extra field), so that nothing of its size is ever held in memory.
 * An entry is { name, size, chunk }: `size` bytes made of `chunk` repeated.
 */
function writeZip(path, entries) {
  const fd = openSync(path, 'w');
  let at = 0;
  const put = (buffer) => {
    writeSync(fd, buffer);
    at += buffer.length;
  };
  const central = [];
  for (const entry of entries) {
    const name = Buffer.from(entry.name);
    let crc = 0;
    for (let done = 0; done < entry.size; done += entry.chunk.length) {
      crc = crc32(entry.chunk.subarray(0, Math.min(entry.chunk.length, entry.size - done)), crc);
    }
    const offset = at;
    const extra = Buffer.alloc(28);
    extra.writeUInt16LE(1, 0);
    extra.writeUInt16LE(24, 2);
    extra.writeBigUInt64LE(BigInt(entry.size), 4);
    extra.writeBigUInt64LE(BigInt(entry.size), 12);
    extra.writeBigUInt64LE(BigInt(offset), 20);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(45, 4);
    local.writeUInt16LE(1 << 11, 6);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(0xffffffff, 18);
    local.writeUInt32LE(0xffffffff, 22);
    local.writeUInt16LE(name.length, 26);
    local.writeUInt16LE(20, 28);
    put(local);
    put(name);
    put(extra.subarray(0, 20));
    for (let done = 0; done < entry.size; done += entry.chunk.length) {
      put(entry.chunk.subarray(0, Math.min(entry.chunk.length, entry.size - done)));
    }
    const header = Buffer.alloc(46);
    header.writeUInt32LE(0x02014b50, 0);
    header.writeUInt16LE(45, 4);
    header.writeUInt16LE(45, 6);
    header.writeUInt16LE(1 << 11, 8);
    header.writeUInt32LE(crc, 16);
    header.writeUInt32LE(0xffffffff, 20);
    header.writeUInt32LE(0xffffffff, 24);
    header.writeUInt16LE(name.length, 28);
    header.writeUInt16LE(extra.length, 30);
    header.writeUInt32LE(0xffffffff, 42);
    central.push(header, name, extra);
  }
  const directory = Buffer.concat(central);
  const directoryAt = at;
  put(directory);
  const recordAt = at;
  const record = Buffer.alloc(56);
  record.writeUInt32LE(0x06064b50, 0);
  record.writeBigUInt64LE(44n, 4);
  record.writeUInt16LE(45, 12);
  record.writeUInt16LE(45, 14);
  record.writeBigUInt64LE(BigInt(entries.length), 24);
  record.writeBigUInt64LE(BigInt(entries.length), 32);
  record.writeBigUInt64LE(BigInt(directory.length), 40);
  record.writeBigUInt64LE(BigInt(directoryAt), 48);
  put(record);
  const locator = Buffer.alloc(20);
  locator.writeUInt32LE(0x07064b50, 0);
  locator.writeBigUInt64LE(BigInt(recordAt), 8);
  locator.writeUInt32LE(1, 16);
  put(locator);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(0xffff, 8);
  end.writeUInt16LE(0xffff, 10);
  end.writeUInt32LE(0xffffffff, 12);
  end.writeUInt32LE(0xffffffff, 16);
  put(end);
  closeSync(fd);
}

function makeExports(work) {
  const { text, videos, photos } = makeChat();
  const photo = makePng(64, 48, [200, 120, 90]);
  // A real video's worth of varied bytes, repeated: the page never looks inside them before a press.
  const videoChunk = Buffer.alloc(8 * 2 ** 20);
  for (let i = 0; i < videoChunk.length; i += 4) videoChunk.writeUInt32LE((i * 2654435761) >>> 0, i);
  const withVideos = (size) => [
    { name: 'Chat de WhatsApp con Ana.txt', size: text.length, chunk: text },
    ...photos.map((name) => ({ name, size: photo.length, chunk: photo })),
    ...videos.map((name) => ({ name, size, chunk: videoChunk })),
  ];
  const small = join(work, 'small.zip');
  const big = join(work, 'big.zip');
  writeZip(small, withVideos(64 * 2 ** 10));
  writeZip(big, withVideos(Math.ceil(BIG_BYTES / VIDEOS)));
  return { small, big };
}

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

/** Resident memory of every renderer process of the browser this script started, in bytes. */
function renderersResident(browserPid) {
  let total = 0;
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, 'latin1');
      if (!cmdline.includes('--type=renderer')) continue;
      const status = readFileSync(`/proc/${entry}/status`, 'latin1');
      const ppid = Number(/PPid:\s+(\d+)/.exec(status)?.[1]);
      if (!descendsFrom(ppid, browserPid)) continue;
      total += Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0) * 1024;
    } catch {
      // A process that ended while being read.
    }
  }
  return total;
}

function descendsFrom(pid, ancestor) {
  for (let p = pid; p > 1; ) {
    if (p === ancestor) return true;
    try {
      p = Number(/PPid:\s+(\d+)/.exec(readFileSync(`/proc/${p}/status`, 'latin1'))?.[1]);
    } catch {
      return false;
    }
  }
  return false;
}

async function importOnce(browser, url, path) {
  const context = await browser.newContext();
  const page = await context.newPage();
  try {
    await page.addInitScript(watchImport);
    await page.goto(url);
    await page.waitForSelector('.import-drop input', { state: 'attached' });
    await page.setInputFiles('.import-drop input', path);
    const t = await page.waitForFunction(() => window.__import.painted && window.__import, null, { timeout: 300_000 })
      .then((h) => h.jsonValue());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await cdp.send('HeapProfiler.collectGarbage');
    const { metrics } = await cdp.send('Performance.getMetrics');
    const heap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    return { ms: t.painted - t.chosen, heap, resident: renderersResident(process.pid) };
  } finally {
    await context.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (bytes) => bytes / 1e6;

const work = mkdtempSync(join(tmpdir(), 'kivora-big-export-bench-'));
let browser;
let server;
try {
  const started = performance.now();
  const { small, big } = makeExports(work);
  console.log(`exports written in ${((performance.now() - started) / 1000).toFixed(1)} s: ` +
    `${MESSAGES} messages, ${PHOTOS} photos, ${VIDEOS} videos; small ${mb(statSync(small).size).toFixed(1)} MB, ` +
    `big ${(statSync(big).size / 1e9).toFixed(2)} GB`);
  cpSync(resolve(process.env.KIVORA_PAGE_DIST ?? join(appDir, 'dist')), join(work, 'app'), { recursive: true });
  server = await serveFolder(work);
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const url = server.url + 'app/index.html';
  const runs = { small: [], big: [] };
  // Alternated, so that a busy moment of the machine weighs on both alike.
  for (let run = 0; run < RUNS; run++) {
    runs.small.push(await importOnce(browser, url, small));
    runs.big.push(await importOnce(browser, url, big));
  }
  const summary = (list) => ({ ms: median(list.map((r) => r.ms)), heap: median(list.map((r) => r.heap)), resident: median(list.map((r) => r.resident)) });
  const s = summary(runs.small);
  const b = summary(runs.big);
  const goal = TIME_FACTOR * s.ms + TIME_ALLOWANCE_MS;
  const more = mb(b.resident - s.resident);
  const moreHeap = mb(b.heap - s.heap);
  console.log(`small export, chosen -> first rows: ${s.ms.toFixed(0)} ms  (runs ${runs.small.map((r) => r.ms.toFixed(0)).join(', ')})`);
  console.log(`big export,   chosen -> first rows: ${b.ms.toFixed(0)} ms  (runs ${runs.big.map((r) => r.ms.toFixed(0)).join(', ')})`);
  console.log(`time ratio ${(b.ms / s.ms).toFixed(2)}; goal <= ${TIME_FACTOR} x small + ${TIME_ALLOWANCE_MS} ms = ${goal.toFixed(0)} ms: ${b.ms <= goal ? 'met' : 'NOT met'}`);
  console.log(`renderer memory: small ${mb(s.resident).toFixed(0)} MB, big ${mb(b.resident).toFixed(0)} MB; ` +
    `JS heap: small ${mb(s.heap).toFixed(1)} MB, big ${mb(b.heap).toFixed(1)} MB`);
  console.log(`memory ratio big/small ${(b.resident / s.resident).toFixed(2)} (${more.toFixed(0)} MB more, heap ${moreHeap.toFixed(1)} MB more); ` +
    `goal <= ${MEMORY_ALLOWANCE_MB} MB more: ${more <= MEMORY_ALLOWANCE_MB && moreHeap <= MEMORY_ALLOWANCE_MB ? 'met' : 'NOT met'}`);
} finally {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
}
