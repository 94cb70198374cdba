// Joining an export to a kept chat. Prints the time of joining a 40,000-message export to a 40,000-message
// history (parsing the export and matching it, which also tells whether it overlaps the history) against a floor measured
// in the same run: parsing that export alone; and the same with the joined history's text written out, as
// the library stores it. Half of the new export overlaps the history.
// Run: node bench/merge/join-bench.mjs   (needs app/node_modules; bundles the page's code with rolldown)
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const appDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'app');
const { rolldown } = await import(pathToFileURL(join(appDir, 'node_modules/rolldown/dist/index.mjs')).href);

async function loadPage() {
  const outDir = mkdtempSync(join(tmpdir(), 'kivora-join-bench-'));
  try {
    const input = join(outDir, 'entry.ts');
    writeFileSync(
      input,
      `export { parseChat } from ${JSON.stringify(join(appDir, 'src/import/chatExport.ts'))};\n` +
        `export { joinHistories, historyRecord } from ${JSON.stringify(join(appDir, 'src/library/merge/joinHistories.ts'))};\n`,
    );
    const bundle = await rolldown({ input, logLevel: 'silent' });
    const file = join(outDir, 'page.mjs');
    await bundle.write({ file, format: 'esm' });
    return await import(pathToFileURL(file).href);
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
}

const SENDERS = ['Ana', 'Luis'];
const BODIES = [
  'Hola, ¿cómo estás? Hoy fue un día larguísimo en el trabajo 😅',
  'ok',
  'ok',
  'IMG-20210314-WA0042.jpg (archivo adjunto)',
  '<Multimedia omitido>',
  'Mañana paso por tu casa a las 6\ny llevo la cena\n¿te parece?',
  'vale, nos vemos <Se editó este mensaje.>',
  'https://example.com/un/enlace/largo?con=parametros&y=mas',
];

/** Messages [from, to) of one long Android chat, a message every 20 minutes, in many repeating minutes. */
function makeExport(from, to) {
  const parts = [];
  const start = Date.UTC(2020, 0, 1);
  for (let i = from; i < to; i++) {
    const t = new Date(start + Math.floor(i / 3) * 20 * 60000);
    const date = `${t.getUTCDate()}/${t.getUTCMonth() + 1}/${t.getUTCFullYear() % 100}`;
    const time = `${t.getUTCHours()}:${String(t.getUTCMinutes()).padStart(2, '0')}`;
    parts.push(`${date}, ${time} - ${SENDERS[i % 2]}: ${BODIES[i % BODIES.length]} ${i % 5 === 0 ? '' : i}`);
  }
  return parts.join('\n') + '\n';
}

const mean = (xs) => xs.reduce((sum, x) => sum + x, 0) / xs.length;

const { parseChat, joinHistories, historyRecord } = await loadPage();
const kept = parseChat(makeExport(0, 40_000)).messages.map((m) => historyRecord(m, 0));
const incoming = makeExport(20_000, 60_000);
const hasFile = () => false;

function parseOnly() {
  return parseChat(incoming).messages.length;
}

function joinExport() {
  const joined = joinHistories(kept, parseChat(incoming).messages, 1, hasFile);
  if (joined.shared === 0) throw new Error('no overlap');
  return joined;
}

function joinAndWrite() {
  const joined = joinExport();
  return JSON.stringify({ messages: joined.messages, media: [[], []] }).length;
}

// Runs interleaved so that both see the same machine state; a warm-up first.
const RUNS = 9;
for (let r = 0; r < 2; r++) joinAndWrite() + parseOnly();
const floor = [];
const joining = [];
const writing = [];
let sink = 0;
for (let r = 0; r < RUNS; r++) {
  let t = performance.now();
  sink += parseOnly();
  floor.push(performance.now() - t);
  t = performance.now();
  sink += joinExport().added;
  joining.push(performance.now() - t);
  t = performance.now();
  sink += joinAndWrite();
  writing.push(performance.now() - t);
}
if (sink === 0) throw new Error('nothing joined');
const check = joinHistories(kept, parseChat(incoming).messages, 1, hasFile);
console.log(`joined history: ${check.messages.length} messages (${check.matched} of the new export matched, ${check.added} added)`);
console.log(`means of ${RUNS} runs: parse the new export ${mean(floor).toFixed(1)} ms (floor); parse + join ${mean(joining).toFixed(1)} ms; the same + the history's text ${mean(writing).toFixed(1)} ms`);
console.log(`ratio: join / parse alone = ${(mean(joining) / mean(floor)).toFixed(2)} (goal <= 2)`);
console.log(`ratio: join and history text / parse alone = ${(mean(writing) / mean(floor)).toFixed(2)}`);
