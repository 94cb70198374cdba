// Chat export parser benchmark. Prints the parser's time against a floor measured in the same run:
// splitting the same text into lines and testing the header pattern once per line; and, for the large
// case, how much of each went to garbage collection.
// Run: node bench/parser/parse-bench.mjs   (needs app/node_modules; bundles the parser with rolldown)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { PerformanceObserver } from 'node:perf_hooks';

const appDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'app');
const { rolldown } = await import(pathToFileURL(join(appDir, 'node_modules/rolldown/dist/index.mjs')).href);

async function loadParser() {
  const outDir = mkdtempSync(join(tmpdir(), 'kivora-parse-bench-'));
  try {
    const bundle = await rolldown({ input: join(appDir, 'src/import/chatExport.ts'), logLevel: 'silent' });
    const file = join(outDir, 'chatExport.mjs');
    await bundle.write({ file, format: 'esm' });
    return await import(pathToFileURL(file).href);
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
}

const SENDERS = ['Ana María', 'Ana', 'Luis', 'Carmen López'];
const BODIES = [
  'Hola, ¿cómo estás? Hoy fue un día larguísimo en el trabajo 😅',
  'jajaja sí, totalmente de acuerdo contigo',
  'IMG-20210314-WA0042.jpg (archivo adjunto)',
  '<adjunto: 00000123-AUDIO-2021-03-14-10-11-12.opus>',
  '<Multimedia omitido>',
  'Mañana paso por tu casa a las 6\ny llevo la cena\n¿te parece?',
  'vale, nos vemos <Se editó este mensaje.>',
  'https://example.com/un/enlace/largo?con=parametros&y=mas',
];

/** An Android-layout export in Spanish with 12-hour marks, about 100 bytes per message. */
function makeExport(count) {
  const parts = ['Los mensajes están cifrados de extremo a extremo.'];
  for (let i = 0; i < count; i++) {
    const day = 1 + (i % 28);
    const month = 1 + (Math.floor(i / 28) % 12);
    const hour = 1 + (i % 12);
    const minute = String(i % 60).padStart(2, '0');
    const mark = i % 2 === 0 ? 'a.\u202Fm.' : 'p.\u202Fm.';
    parts.push(`${day}/${month}/21, ${hour}:${minute}\u202F${mark} - ${SENDERS[i % SENDERS.length]}: ${BODIES[i % BODIES.length]}`);
  }
  return parts.join('\n') + '\n';
}

/**
 * The same conversation as a French Android export, "à" between date and time (a shape read by its own
 * pattern), with the French placeholders: the other languages' path, against the same floor.
 */
function makeFrenchExport(count) {
  const bodies = [
    'Salut, ça va ? Journée très longue au travail 😅',
    'mdr oui, je suis tout à fait d’accord',
    'IMG-20210314-WA0042.jpg (fichier joint)',
    '<Médias omis>',
    'Demain je passe chez toi vers 18h\net j’apporte le dîner\nça te va ?',
    'Ce message a été supprimé',
    'ok, à demain <Ce message a été modifié>',
    'https://example.com/un/lien/long?avec=parametres&et=plus',
  ];
  const parts = ['Les messages et les appels sont chiffrés de bout en bout.'];
  for (let i = 0; i < count; i++) {
    const day = String(1 + (i % 28)).padStart(2, '0');
    const month = String(1 + (Math.floor(i / 28) % 12)).padStart(2, '0');
    const time = `${String(i % 24).padStart(2, '0')}:${String(i % 60).padStart(2, '0')}`;
    parts.push(`${day}/${month}/2021 à ${time} - ${SENDERS[i % SENDERS.length]}: ${bodies[i % bodies.length]}`);
  }
  return parts.join('\n') + '\n';
}

const HEADER = /^(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4}),?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(?:([ap])\.?\s?m\.?)?\s+-\s+/i;
function floor(text) {
  let headers = 0;
  for (const line of text.split(/\r?\n/)) if (HEADER.test(line)) headers++;
  return headers;
}

const mean = (xs) => xs.reduce((sum, x) => sum + x, 0) / xs.length;

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// Garbage collections as the engine reports them, to tell apart time spent on the work itself and time
// spent collecting: a run that happens to start a collection also pays for what earlier runs left behind.
const collections = [];
new PerformanceObserver((list) => collections.push(...list.getEntries())).observe({ entryTypes: ['gc'] });
const settle = () => new Promise((resolve) => setTimeout(resolve, 10));

/** Milliseconds of garbage collection that started within each [start, end) window. */
function collectionTimes(windows) {
  return windows.map(([start, end]) =>
    collections.filter((c) => c.startTime >= start && c.startTime < end).reduce((sum, c) => sum + c.duration, 0),
  );
}

/**
 * Times of the parser and the floor, runs interleaved so that both see the same machine state. The
 * means are the fair figures: a collection that one run happens to start also pays for what earlier
 * runs left behind, so single runs (and their median) swing with where the collections fall.
 */
async function measure(parseChat, text, runs) {
  const p = [];
  const f = [];
  let sink = 0;
  for (let r = 0; r < runs; r++) {
    let t = performance.now();
    sink += parseChat(text).messages.length;
    let now = performance.now();
    p.push([t, now]);
    t = now;
    sink += floor(text);
    now = performance.now();
    f.push([t, now]);
  }
  if (sink === 0) throw new Error('nothing parsed');
  await settle();
  const parseGc = collectionTimes(p);
  const floorGc = collectionTimes(f);
  const times = (windows) => windows.map(([start, end]) => end - start);
  return {
    parse: mean(times(p)),
    floor: mean(times(f)),
    parseMedian: median(times(p)),
    floorMedian: median(times(f)),
    parseGc: median(parseGc),
    floorGc: median(floorGc),
    floorRunsCollecting: floorGc.filter((ms) => ms > 0).length,
    runs,
  };
}

const { parseChat } = await loadParser();
const mb = (text) => (text.length / 1e6).toFixed(1);

const full = makeExport(100_000);
const tenth = makeExport(10_000);
await measure(parseChat, tenth, 3); // warm-up
const big = await measure(parseChat, full, 15);
const small = await measure(parseChat, tenth, 31);
console.log(`100,000 messages (${mb(full)} M chars), means of ${big.runs} runs: parse ${big.parse.toFixed(1)} ms, floor ${big.floor.toFixed(1)} ms, ratio ${(big.parse / big.floor).toFixed(2)} (goal <= 3)`);
console.log(`  medians: parse ${big.parseMedian.toFixed(1)} ms, floor ${big.floorMedian.toFixed(1)} ms, ratio ${(big.parseMedian / big.floorMedian).toFixed(2)}`);
console.log(`  garbage collection in those runs (medians): parse ${big.parseGc.toFixed(1)} ms, floor ${big.floorGc.toFixed(1)} ms; floor runs with a collection: ${big.floorRunsCollecting} of ${big.runs}`);
console.log(`10,000 messages (${mb(tenth)} M chars), means of ${small.runs} runs: parse ${small.parse.toFixed(1)} ms, floor ${small.floor.toFixed(1)} ms, ratio ${(small.parse / small.floor).toFixed(2)}`);
const french = makeFrenchExport(100_000);
const other = await measure(parseChat, french, 9);
console.log(`100,000 messages in the French shape (${mb(french)} M chars), means of ${other.runs} runs: parse ${other.parse.toFixed(1)} ms, floor ${other.floor.toFixed(1)} ms, ratio ${(other.parse / other.floor).toFixed(2)}`);
console.log(`linearity: parse time per char, 100k vs 10k messages: ${((big.parse / full.length) / (small.parse / tenth.length)).toFixed(2)} (1 = linear)`);

// One message whose single line is 1 MB, in shapes that make careless patterns retry every position:
// long white-space runs, many "<", a near-miss of each attachment form.
const MB = 1_000_000;
const singleLines = {
  'plain words': 'palabra '.repeat(MB / 8),
  'white-space runs': ('x' + ' '.repeat(999)).repeat(MB / 1000),
  'many "<"': '< a '.repeat(MB / 4),
  'attachment near-misses': ('a' + ' '.repeat(500) + '<adjunto: x ').repeat(MB / 512) + '(file attached) x',
  // One white-space run of 1 MB where a pattern could retry the run from each of its positions.
  'spaces before a late "(file attached)"': 'x' + ' '.repeat(MB) + 'y (file attached)',
  'spaces inside an inline file name': '<adjunto: a' + ' '.repeat(MB) + 'b>',
  'spaces after the last "<"': 'hola <' + ' '.repeat(MB) + 'x',
  'spaces after an edited mark': 'hola <this message was edited>' + ' '.repeat(MB) + 'x',
  'spaces before a late map link': 'x' + ' '.repeat(MB) + ': https://maps.google.com/?q=1,2',
  'spaces inside a poll option': 'POLL:\nq\nOPTION: a' + ' '.repeat(MB) + 'b (1 vote)',
  'spaces before a late document placeholder': 'a \u2022 ' + ' '.repeat(MB) + 'document omitted',
  'many "(" before a map link': '(x'.repeat(MB / 2) + ': https://maps.google.com/?q=1,2',
};
const header = '1/2/21, 10:00 - Ana: hola\n1/2/21, 10:01 - Ana: ';
for (const [name, line] of Object.entries(singleLines)) {
  const text = header + line;
  const r = await measure(parseChat, text, 5);
  console.log(`1 MB single line, ${name}: parse ${r.parse.toFixed(1)} ms, floor ${r.floor.toFixed(2)} ms, ratio ${(r.parse / r.floor).toFixed(1)}`);
}
