// Chat info benchmark in Debian's Chromium and in WebKitGTK (the desktop app's engine). For a
// generated conversation (200,000 messages unless counts are given) it prints:
//   - the time to work out every insight, against a floor loop of the same run that only reads
//     each message's timestamp, sender and text length once, and beside two floors for counting
//     words: a loop that also reads every character of the texts (the least any word or emoji
//     count costs), that loop cutting the texts at spaces and adding one to a table at a hash of
//     each piece (the least an exact count costs beyond reading, less the check that makes it
//     exact), and the engine's own word count (one regular expression, a Map of words);
//   - where that time goes: the timestamps and the texts each timed alone, and the pass over the
//     messages apart from the figures made of what it gathered;
//   - the same in a worker as the app runs it, the handing over of the messages included;
//   - the longest frame gap of the real chat view while the insights are worked out in the
//     background (three times in a worker, once in slices on the page as when no worker can be
//     started), beside the idle chat's own;
//   - the time from a click on the info button until the media tab is painted, beside the date sheet's.
// Run: node bench/info/run.mjs [--engine=chromium|webkit] [--compute-only] [counts...]
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumEngine, servePage, webkitAvailable, webkitEngine } from '../lib/engines.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const engines = args.filter((a) => a.startsWith('--engine=')).map((a) => a.slice(9));
if (engines.length === 0) engines.push('chromium', 'webkit');
const computeOnly = args.includes('--compute-only');
const counts = args.map(Number).filter((n) => n > 0);
if (counts.length === 0) counts.push(200_000);

const fmt = (ms) => `${ms.toFixed(1)} ms`.padStart(11);
const ratio = (a, b) => `${(a / b).toFixed(2)}x`.padStart(8);

const server = await servePage(here);
try {
  for (const engineName of engines) {
    if (engineName === 'webkit' && !webkitAvailable()) {
      console.log('\nWebKitGTK: skipped (MiniBrowser or e2e/node_modules missing)');
      continue;
    }
    for (const count of counts) {
      const engine = engineName === 'webkit' ? await webkitEngine() : await chromiumEngine();
      try {
        const page = await engine.open(server.url);
        const compute = await page.call('compute', count);
        const worker = await page.call('inWorker');
        console.log(`\n${count} messages (${(compute.text / 1e6).toFixed(1)} M characters of text), ${engine.name}, medians of 5`);
        console.log(`  insights        ${fmt(compute.insights)}   floor loop ${fmt(compute.floor)} ${ratio(compute.insights, compute.floor)}   goal <= 3x`);
        console.log(`    by stage      the pass over the messages ${fmt(compute.pass)}, then the figures of what it gathered ${fmt(compute.figures)}`);
        console.log(`                  alone: timestamps (days, months, weekday and hour, replies) ${fmt(compute.moments)} ${ratio(compute.moments, compute.floor)}`);
        console.log(`                         texts (words and emoji, by token)                    ${fmt(compute.texts)} ${ratio(compute.texts, compute.floor)}`);
        console.log(`    word floors   a loop that also reads every character of the texts   ${fmt(compute.scan)} ${ratio(compute.scan, compute.floor)}   insights ${ratio(compute.insights, compute.scan)} of it`);
        console.log(`                  that loop also hashing each piece between spaces into a table ${fmt(compute.hashed)} ${ratio(compute.hashed, compute.floor)}   insights ${ratio(compute.insights, compute.hashed)} of it, texts ${ratio(compute.texts, compute.hashed)}`);
        console.log(`                  the engine's own word count (a regex, a Map of words) ${fmt(compute.regex)} ${ratio(compute.regex, compute.floor)}   insights ${ratio(compute.insights, compute.regex)} of it`);
        console.log(`  in a worker     ${fmt(worker.total)} ${ratio(worker.total, compute.floor)}   from the first slice posted to the figures back, all slices at once;`);
        console.log(`                  the page's share (making and posting the slices) ${fmt(worker.posting)} ${ratio(worker.posting, compute.floor)}`);
        if (computeOnly) {
          await page.close();
          continue;
        }
        const { rows } = await page.call('mount');
        // Three runs: a busy machine's own hiccups show as one bad run among good ones.
        const backgrounds = [];
        for (let run = 0; run < 3; run++) backgrounds.push(await page.call('background', false));
        backgrounds.push(await page.call('background', true));
        const sheets = await page.call('sheets');
        await page.close();
        console.log(`  chat view       ${rows} rows and notices shown while the insights run in the background`);
        const gaps = ({ longest, over50, frames }) => `longest frame gap ${fmt(longest)}, ${over50} of ${frames} frames over 50 ms`;
        for (const background of backgrounds) {
          const same = background.same ? 'the same figures as worked out at once' : 'FIGURES DIFFER from those worked out at once';
          console.log(`  in the background (${background.path}): done after ${fmt(background.wall)}, ${same}`);
          console.log(`                  chat meanwhile: ${gaps(background.busy)}   goal: none over 50 ms`);
          console.log(`                  idle chat, as long: ${gaps(background.idle)}`);
        }
        console.log(`  info sheet open ${fmt(sheets.info.first)} first, ${fmt(sheets.info.median)} median of 7, click to media tab painted   goal <= 300 ms`);
        console.log(`                  date sheet ${fmt(sheets.dates.median)} median ${ratio(sheets.info.median, sheets.dates.median)}`);
      } finally {
        await engine.quit();
      }
    }
  }
} finally {
  await server.close();
}
