// Long-chat benchmark in the real desktop app (build/bin/kivorachat under Xvfb, driven through
// WebKitWebDriver): memories of 100,000 and 200,000 messages of a two-person chat over six years,
// packed by kivora-pack, each figure the median of fresh instances and printed beside its floor
// from the same run.
//   node bench/chat200k/run.mjs [--runs=3] [counts...]
// Needs a default build (build/bin), app/node_modules and e2e/node_modules.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { APP_ID, launchApp, packFolder, ROOT, tempDir } from '../../e2e/lib/app.mjs';
import * as page from './page.mjs';

const args = process.argv.slice(2);
const runs = Number(args.find((a) => a.startsWith('--runs='))?.slice(7) ?? 3);
const counts = args.filter((a) => /^\d+$/.test(a)).map(Number);
if (counts.length === 0) counts.push(100_000, 200_000);

const SCROLL_STEP = 40;
const SEARCH_MEASURE = 'kivora:search-hits';
/** Every message's text, for the floor of the hit finding, in the app's data folder. */
const TEXTS_FILE = 'bench-texts.txt';
// Each query typed a letter at a time, as a reader does.
const QUERIES = ['co', 'cor', 'cora', 'corazó', 'pe', 'pel', 'película', 'mo', 'mon', 'montaña', 're', 'reu', 'reunión'];

const median = (xs) => {
  const sorted = xs.filter((x) => x !== null && Number.isFinite(x)).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : Number.NaN;
};
const percentile = (xs, p) => {
  const sorted = [...xs].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const ms = (x) => `${x.toFixed(0)} ms`.padStart(8);
const mib = (x) => `${x.toFixed(0)} MiB`.padStart(9);
const ratio = (a, b) => `${(a / b).toFixed(2)}x`;

/** The conversation generator of the page benchmark, bundled from its TypeScript for Node. */
async function loadGenerator() {
  const { build } = await import(pathToFileURL(path.join(ROOT, 'app/node_modules/rolldown/dist/index.mjs')).href);
  const out = tempDir('kivora-chat-bench-gen-');
  await build({ input: path.join(ROOT, 'bench/page/generate.ts'), output: { dir: out, format: 'esm' }, logLevel: 'silent' });
  const [file] = fs.readdirSync(out).filter((name) => name.endsWith('.js'));
  return (await import(pathToFileURL(path.join(out, file)).href)).generateConversation;
}

/** The memory id: 64-bit FNV-1a of the file, in two 32-bit halves. */
function memoryId(bytes) {
  let hi = 0xcbf29ce4;
  let lo = 0x84222325;
  for (const byte of bytes) {
    lo = (lo ^ byte) >>> 0;
    // Multiply by the prime 0x100000001b3: lo * 0x1b3, plus the carried high part and lo << 8 into hi.
    const loProduct = lo * 0x1b3;
    const carry = Math.floor(loProduct / 0x100000000);
    hi = (Math.imul(hi, 0x1b3) + (lo << 8) + carry) >>> 0;
    lo = loProduct >>> 0;
  }
  return hi.toString(16).padStart(8, '0') + lo.toString(16).padStart(8, '0');
}

const SIX_YEARS_DAYS = 6 * 365;

/** The generated days spread evenly over six years, so that every size spans as long a chat. */
function overSixYears(messages) {
  const days = [...new Set(messages.map((m) => m.ts.slice(0, 10)))];
  const start = Date.UTC(2019, 0, 1);
  const moved = new Map(days.map((day, i) =>
    [day, new Date(start + Math.floor((i * SIX_YEARS_DAYS) / days.length) * 86400000).toISOString().slice(0, 10)]));
  for (const m of messages) m.ts = moved.get(m.ts.slice(0, 10)) + m.ts.slice(10);
  return messages;
}

/** Packs a chat of `count` messages and returns its file, id, date range and last message id. */
async function packChat(generate, count) {
  const messages = overSixYears(generate(count));
  const folder = tempDir('kivora-chat-bench-src-');
  const first = messages[0].ts;
  const last = messages[messages.length - 1].ts;
  const manifest = { title: 'Ana', displayName: 'Ana', meSender: 'Luis', participants: ['Ana', 'Luis'], dateRange: { from: first, to: last } };
  fs.writeFileSync(path.join(folder, 'manifest.json'), JSON.stringify(manifest));
  fs.writeFileSync(path.join(folder, 'chat.json'), JSON.stringify({ messages }));
  const file = await packFolder(folder, path.join(tempDir('kivora-chat-bench-'), `chat-${count}.kivora`));
  const id = memoryId(fs.readFileSync(file));
  const textChars = messages.reduce((sum, m) => sum + (m.text ? m.text.length : 0), 0);
  console.log(`${count} messages from ${first.slice(0, 10)} to ${last.slice(0, 10)}; ` +
    `chat.json ${(fs.statSync(path.join(folder, 'chat.json')).size / 2 ** 20).toFixed(1)} MiB, ` +
    `${(textChars / count).toFixed(0)} text characters a message; memory file ${(fs.statSync(file).size / 2 ** 20).toFixed(1)} MiB`);
  const texts = messages.map((m) => m.text ?? '').join('\uFFFF');
  return { file, id, manifest, texts, count, lastDomId: `m${messages[messages.length - 1].id}` };
}

/** A HOME whose library lists the memory, as if the user had opened it in an earlier run. */
async function homeWithLibrary(memory) {
  const app = await launchApp();
  const home = app.home;
  await app.close();
  const dataDir = path.join(home, '.local', 'share', APP_ID);
  fs.mkdirSync(path.join(dataDir, 'kivoras'), { recursive: true });
  fs.copyFileSync(memory.file, path.join(dataDir, 'kivoras', `${memory.id}.kivora`));
  const entry = { id: memory.id, title: memory.manifest.title, dateRange: memory.manifest.dateRange,
    file: `kivoras/${memory.id}.kivora`, addedAt: new Date().toISOString() };
  fs.writeFileSync(path.join(dataDir, 'kivoras', 'index.json'), JSON.stringify([entry]));
  fs.writeFileSync(path.join(dataDir, TEXTS_FILE), memory.texts);
  // One instance does all that a measured one does, unmeasured, so that every measured instance starts
  // as an app that has been used before: the first chat ever shown in a new HOME builds the font caches
  // there, which takes seconds, and the first instance to draw what the measurements draw fills Mesa's
  // shader cache (a frame of 260-780 ms at the click, which no later instance has).
  await again(() => measureChat(home, memory, false));
  return home;
}

/** Resident memory of the app's web process, in MiB. */
function webProcessMiB(app) {
  let largest = 0;
  for (const pid of app.webProcessPids()) {
    const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
    largest = Math.max(largest, Number(/^VmRSS:\s+(\d+)/m.exec(status)[1]) / 1024);
  }
  return largest;
}

async function launch(home) {
  const app = await launchApp({ home, commandLimitMs: 11 * 60 * 1000 });
  await app.driver.manage().setTimeouts({ script: 10 * 60 * 1000 });
  await app.until(() => document.querySelector('.kv-list li button') !== null, 'the library entry');
  return app;
}

/** One fresh instance: open from the library, scroll while it fills, then memory, search and markup. */
async function measureChat(home, memory, withMarkup) {
  const app = await launch(home);
  try {
    await app.asyncScript(page.settled, 30000);
    const idle = await app.asyncScript(page.idleGaps, 1500);
    const open = await app.asyncScript(page.openAndScroll, memory.lastDomId, SCROLL_STEP);
    const before = open.gaps.slice(0, open.firstRowGapIndex);
    const after = open.gaps.slice(open.firstRowGapIndex);
    await app.asyncScript(page.settled, 30000);
    const memoryMiB = webProcessMiB(app);
    const scrolling = await app.asyncScript(page.scrollGaps, Math.min(600, Math.max(30, after.length)), SCROLL_STEP);
    const search = JSON.parse(await app.asyncScript(page.typing, QUERIES, SEARCH_MEASURE, TEXTS_FILE));
    if (withMarkup) await app.asyncScript(page.saveMarkup, 'bench-markup.html');
    await app.asyncScript(page.settled, 30000);
    const refill = await app.asyncScript(page.refillGaps, after.length, SCROLL_STEP);
    return {
      idleLongest: Math.max(...idle), idleP95: percentile(idle, 95),
      firstRows: open.firstRows, complete: open.complete, heightChanges: open.heightChanges, clickMs: open.clickMs,
      longest: Math.max(...open.gaps), p95: percentile(open.gaps, 95),
      scrollLongest: Math.max(...scrolling), scrollP95: percentile(scrolling, 95),
      refillLongest: Math.max(...refill.gaps), refillP95: percentile(refill.gaps, 95), refillPerFrame: refill.perFrame,
      beforeGaps: before.map((g) => g.toFixed(0)).join(' '),
      longestBeforeRows: before.length ? Math.max(...before) : 0, longestAfterRows: after.length ? Math.max(...after) : 0,
      memoryMiB,
      keystroke: median(search.map((r) => r.keystroke)), keystrokeFloor: median(search.map((r) => r.floor)),
      idleFrame: median(search.map((r) => r.idleFrame)), floorsStill: search.filter((r) => r.flashed && r.floor === null).length,
      movedAt: median(search.map((r) => r.movedAt)), floorMovedAt: median(search.map((r) => r.floorMovedAt)),
      handled: median(search.map((r) => r.handled)), rendered: median(search.map((r) => r.rendered)),
      frameStart: median(search.map((r) => r.frameStart)),
      finding: median(search.map((r) => r.finding)), scan: median(search.map((r) => r.scan)), findingMax: Math.max(...search.map((r) => r.finding ?? 0)),
      unflashed: search.filter((r) => !r.flashed || !r.moved).map((r) => r.query),
    };
  } finally {
    await app.close();
  }
}

/** Floors in fresh instances of their own: the open result alone kept in the page, and the static list. */
async function measureFloors(home, memory, withStatic) {
  let app = await launch(home);
  let parsedMiB;
  let withIdsMiB;
  try {
    await app.asyncScript(page.keepOpenResult, path.join(app.dataDir, 'kivoras', `${memory.id}.kivora`));
    await app.asyncScript(page.settled, 30000);
    parsedMiB = webProcessMiB(app);
    await app.script(page.keepIdElements, memory.count);
    await app.asyncScript(page.settled, 30000);
    withIdsMiB = webProcessMiB(app);
  } finally {
    await app.close();
  }
  if (!withStatic) return { parsedMiB, withIdsMiB };
  app = await launch(home);
  try {
    const staticMs = await app.asyncScript(page.staticPage, 'bench-markup.html');
    return { parsedMiB, withIdsMiB, staticMs };
  } finally {
    await app.close();
  }
}

/**
 * Runs an instance's measurement, and once more in a new instance should WebKitWebDriver fail to hand a
 * script's result back (rarely, "Could not parse script result"): one such failure would end the run.
 */
async function again(measure) {
  try {
    return await measure();
  } catch (error) {
    if (error?.name !== 'WebDriverError') throw error;
    console.log(`  (the driver failed: ${error.message}; measuring again in a new instance)`);
    return measure();
  }
}

const generate = await loadGenerator();
// The cores this run may use (a run pinned with taskset uses fewer than the machine has).
const usable = os.availableParallelism();
const cores = usable < os.cpus().length ? `${usable} of ${os.cpus().length} cores` : `${usable} cores`;
console.log(`Desktop app, ${cores}, load ${os.loadavg()[0].toFixed(1)}; medians of ${runs} fresh instances`);
for (const count of counts) {
  const memory = await packChat(generate, count);
  const home = await homeWithLibrary(memory);
  const withStatic = count <= 100_000;
  const chats = [];
  const floors = [];
  for (let run = 0; run < runs; run++) {
    chats.push(await again(() => measureChat(home, memory, withStatic && run === 0)));
    floors.push(await measureFloors(home, memory, withStatic));
    const c = chats[run];
    console.log(`  run ${run + 1}: first rows ${c.firstRows.toFixed(0)} ms, complete ${c.complete.toFixed(0)} ms (scrolled height changed ${c.heightChanges} times), ` +
      `longest gap ${c.longest.toFixed(0)} ms (before rows ${c.longestBeforeRows.toFixed(0)} [${c.beforeGaps}; the click's handler ${c.clickMs.toFixed(0)}], after ${c.longestAfterRows.toFixed(0)}), ` +
      `p95 ${c.p95.toFixed(0)} ms (scrolling the complete list: longest ${c.scrollLongest.toFixed(0)}, p95 ${c.scrollP95.toFixed(0)}; ` +
      `its blocks put back ${c.refillPerFrame} a frame: longest ${c.refillLongest.toFixed(0)}, p95 ${c.refillP95.toFixed(0)}), keystroke ${c.keystroke.toFixed(0)} ms (floor ${c.keystrokeFloor.toFixed(0)}, idle frame ${c.idleFrame.toFixed(0)}` +
      `${c.floorsStill ? `, ${c.floorsStill} floor jumps that did not move left out` : ''}; the view moved by ${c.movedAt.toFixed(0)} (floor ${c.floorMovedAt.toFixed(0)}); ` +
      `handler done at ${c.handled.toFixed(0)}, render at ${c.rendered.toFixed(0)}, frame began at ${c.frameStart.toFixed(0)}), ` +
      `finding ${c.finding.toFixed(1)} ms (max ${c.findingMax.toFixed(1)}; engine's scan ${c.scan.toFixed(1)}), web process ${c.memoryMiB.toFixed(0)} MiB ` +
      `(open result alone ${floors[run].parsedMiB.toFixed(0)}, with an id-only element per message ${floors[run].withIdsMiB.toFixed(0)})` +
      (floors[run].staticMs ? `, static list ${floors[run].staticMs.toFixed(0)} ms` : '') +
      (c.unflashed.length ? `; NOT flashed or scrolled: ${c.unflashed.join(', ')}` : ''));
  }
  const m = (key, from = chats) => median(from.map((c) => c[key]));
  console.log(`\n${count} messages (medians of ${runs})`);
  console.log(`  first rows after the click      ${ms(m('firstRows'))}   goal <= 1000 ms`);
  console.log(`  longest frame gap, click → full ${ms(m('longest'))}   floor (idle page) ${ms(m('idleLongest'))}   goal <= 100 ms` +
    `   (before the first rows ${m('longestBeforeRows').toFixed(0)} ms, after ${m('longestAfterRows').toFixed(0)} ms)`);
  console.log(`  95th percentile frame gap       ${ms(m('p95'))}   floor (idle page) ${ms(m('idleP95'))}   goal <= 34 ms`);
  console.log(`  scrolling the complete list the same way: longest gap ${ms(m('scrollLongest'))}, 95th percentile ${ms(m('scrollP95'))} ` +
    `(the engine's own cost of scrolling these rows); ratios ${ratio(m('longest'), m('scrollLongest'))}, ${ratio(m('p95'), m('scrollP95'))}`);
  console.log(`  the complete list's blocks put back at the fill's pace while scrolling the same way, nothing of the app running: ` +
    `longest gap ${ms(m('refillLongest'))}, 95th percentile ${ms(m('refillP95'))} (the engine's cost of this list growing in view); ` +
    `ratios ${ratio(m('longest'), m('refillLongest'))}, ${ratio(m('p95'), m('refillP95'))}`);
  console.log(`  search keystroke to next frame  ${ms(m('keystroke'))}   floor (smooth jump + class change, same element) ` +
    `${ms(m('keystrokeFloor'))}   ${ratio(m('keystroke'), m('keystrokeFloor'))}   goal <= 1.20x` +
    `   (a frame with nothing to do from the same place ${m('idleFrame').toFixed(0)} ms: ${ratio(m('keystroke'), m('idleFrame'))})`);
  console.log(`  finding the hits alone          ${m('finding').toFixed(2).padStart(5)} ms   floor (the engine's indexOf over the ` +
    `same texts joined) ${m('scan').toFixed(2).padStart(5)} ms   goal <= 5 ms at 200k`);
  console.log(`  web process memory, list full   ${mib(m('memoryMiB'))}   floor (open result alone in a plain page) ` +
    `${mib(m('parsedMiB', floors))}   ${ratio(m('memoryMiB'), m('parsedMiB', floors))}   goal <= 1.50x`);
  console.log(`    the same plain page with an id-only element per message ${mib(m('withIdsMiB', floors))} ` +
    `(${ratio(m('withIdsMiB', floors), m('parsedMiB', floors))} of the floor; the list ÷ it ${ratio(m('memoryMiB'), m('withIdsMiB', floors))})`);
  if (withStatic) {
    console.log(`  complete list after the click   ${ms(m('complete'))}   floor (static page of the same markup) ` +
      `${ms(m('staticMs', floors))}   ${ratio(m('complete'), m('staticMs', floors))}   goal <= 1.50x`);
  } else {
    console.log(`  complete list after the click   ${ms(m('complete'))}`);
  }
}
process.exit(0);
