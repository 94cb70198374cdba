// Desktop benchmark (not a test): launch-to-page-loaded under Xvfb and bridge round trips, each printed with
// a ratio against a floor measured in the same run.
//   node e2e/bench-desktop.mjs [launches=5]
import fs from 'node:fs';
import path from 'node:path';
import { launchApp } from './lib/app.mjs';

const launches = Number(process.argv[2] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(2)} ms`;

// Launch: from asking WebKitWebDriver for a session to a loaded page with the bridge up. Floor: the page's own
// load (navigation start to load end) inside that launch.
const total = [];
const pageLoad = [];
let app;
for (let i = 0; i < launches; i++) {
  const start = performance.now();
  app = await launchApp(app ? { home: app.home } : {});
  total.push(performance.now() - start);
  pageLoad.push(
    await app.script(() => {
      const [nav] = performance.getEntriesByType('navigation');
      return nav.loadEventEnd - nav.startTime;
    }),
  );
  if (i + 1 < launches) await app.close();
}
console.log(`launch to page loaded: median ${ms(median(total))} over ${launches} launches`);
console.log(`  floor (page load inside the view): ${ms(median(pageLoad))}; ratio ${(median(total) / median(pageLoad)).toFixed(1)}x`);

// Bridge round trip of a small command, against a MessageChannel round trip in the same page.
const rounds = await app.asyncScript(async () => {
  const n = 200;
  // The page's clock is coarse (1 ms), so each figure is a batch's total divided by its size.
  const time = async (fn) => {
    const batches = [];
    for (let b = 0; b < 5; b++) {
      const t = performance.now();
      for (let i = 0; i < n; i++) await fn();
      batches.push((performance.now() - t) / n);
    }
    batches.sort((a, b) => a - b);
    return batches[2];
  };
  const channel = new MessageChannel();
  channel.port2.onmessage = (e) => channel.port2.postMessage(e.data);
  const echo = () =>
    new Promise((resolve) => {
      channel.port1.onmessage = resolve;
      channel.port1.postMessage('kivoras/index.json');
    });
  const floor = await time(echo);
  const bridge = await time(() => window.kivoraHost.invoke('path.join', { parts: ['kivoras', 'index.json'] }));
  return { floor, bridge };
});
console.log(`bridge round trip (path.join): ${ms(rounds.bridge)} per call (median of 5 batches)`);
console.log(`  floor (MessageChannel round trip): ${ms(rounds.floor)} per call; ratio ${(rounds.bridge / rounds.floor).toFixed(1)}x`);

// A 20 MB text reply, against parsing the same JSON text in the page.
const big = path.join(app.dataDir, 'bench-20mb.txt');
fs.writeFileSync(big, 'k'.repeat(20 * 1024 * 1024));
const large = await app.asyncScript(async () => {
  let t = performance.now();
  const text = await window.kivoraHost.invoke('fs.read_text_file', { path: 'bench-20mb.txt' });
  const reply = performance.now() - t;
  const json = JSON.stringify(text);
  t = performance.now();
  JSON.parse(json);
  return { reply, floor: performance.now() - t, size: text.length };
});
fs.rmSync(big);
console.log(`20 MB reply (fs.read_text_file, ${large.size} chars): ${ms(large.reply)}`);
console.log(`  floor (JSON.parse of the same text in the page): ${ms(large.floor)}; ratio ${(large.reply / large.floor).toFixed(1)}x`);
await app.dispose();
process.exit(0);
