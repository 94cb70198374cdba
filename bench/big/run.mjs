// Big-memory benchmark (not a test): a memory of over 2 GB made now by ffmpeg and our packer (about 250 videos,
// a 300 MB video and a photo after it, in a chat of 2,000 messages), then
//   1. kivora-bench-open --file on it: the open against a floor that reads the file once and pulls every frame,
//      and the open's peak memory against the file's size;
//   2. the real desktop app: from the click to the chat's last message, from the press on the 300 MB video's
//      play to its first frame, against the same for a 2 s video, and what the app and web processes hold.
//
//   node bench/big/run.mjs [--videos N] [--big-mb N] [--keep DIR]
// Needs a build (build/bin) and e2e/node_modules. Everything it writes goes to a temporary folder removed at the
// end (unless --keep names one).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { BIN_DIR, launchApp, packFolder, TEST_MASTER_KEY, waitFor } from '../../e2e/lib/app.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const VIDEOS = Number(option('--videos', 250));
const BIG_MB = Number(option('--big-mb', 300));
const keep = option('--keep', null);
const work = keep ?? fs.mkdtempSync(path.join(os.tmpdir(), 'kivora-big-'));
const FFMPEG = ['-hide_banner', '-loglevel', 'error', '-nostdin', '-y'];
const ffmpeg = (...args) => execFileSync('ffmpeg', [...FFMPEG, ...args]);
const mb = (bytes) => (bytes / 1e6).toFixed(1);

/** An H.264 video of about `megabytes` MB and `seconds` s: noise keeps x264 at the asked rate. */
function video(file, seconds, megabytes) {
  const rate = Math.round((megabytes * 8e6) / seconds);
  ffmpeg('-f', 'lavfi', '-i', `testsrc2=size=1280x720:rate=25:duration=${seconds}`, '-vf', 'noise=alls=40:allf=t',
    '-c:v', 'libx264', '-preset', 'ultrafast', '-pix_fmt', 'yuv420p', '-b:v', `${rate}`, '-minrate', `${rate}`,
    '-maxrate', `${rate}`, '-bufsize', `${rate}`, '-x264-params', 'nal-hrd=cbr', file);
}

function makeMemory() {
  const folder = path.join(work, 'memory');
  const mediaDir = path.join(folder, 'media');
  fs.mkdirSync(mediaDir, { recursive: true });
  const clip = path.join(work, 'clip.mp4');
  video(clip, 6, 7.5);
  video(path.join(mediaDir, 'VID-short.mp4'), 2, 2);
  video(path.join(mediaDir, 'VID-big.mp4'), Math.max(10, Math.round(BIG_MB / 2.5)), BIG_MB);
  ffmpeg('-f', 'lavfi', '-i', 'testsrc=size=1024x768:rate=1', '-frames:v', '1', path.join(mediaDir, 'IMG-last.jpg'));
  for (let i = 0; i < VIDEOS; i++) fs.linkSync(clip, path.join(mediaDir, `VID-${String(i).padStart(4, '0')}.mp4`));

  const messages = [];
  const at = (i) => new Date(Date.UTC(2023, 0, 1) + i * 3600e3).toISOString().slice(0, 19);
  const media = (fileName, kind) => ({ kind: 'media', attachment: { fileName, mediaKey: null, kind, omitted: false } });
  const add = (body) => messages.push({ id: messages.length + 1, ts: at(messages.length), sender: messages.length % 2 ? 'Ana' : 'Luis', ...body });
  for (let i = 0; i < 2000 - VIDEOS - 3; i++) {
    add({ kind: 'text', text: `Mensaje ${i}: qué tal el día` });
    if (i % 7 === 0 && messages.length < VIDEOS * 8) add(media(`VID-${String(messages.length % VIDEOS).padStart(4, '0')}.mp4`, 'video'));
  }
  for (let i = 0; messages.filter((m) => m.kind === 'media').length < VIDEOS; i++) add(media(`VID-${String(i).padStart(4, '0')}.mp4`, 'video'));
  add(media('VID-short.mp4', 'video'));
  add(media('VID-big.mp4', 'video'));
  add(media('IMG-last.jpg', 'image'));
  fs.writeFileSync(path.join(folder, 'chat.json'), JSON.stringify({ messages }));
  fs.writeFileSync(path.join(folder, 'manifest.json'), JSON.stringify({ title: 'Ana', meSender: 'Luis', participants: ['Ana', 'Luis'] }));
  return { folder, count: messages.length };
}

const status = (pid, field) => {
  const line = fs.readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith(`${field}:`));
  return line ? Number(line.split(/\s+/)[1]) * 1024 : NaN;
};

async function desktop(memory, fileSize, count) {
  const app = await launchApp({ env: { KIVORA_TEST_OPEN_FILE: memory } });
  // A page function polled until it gives a truthy value, for up to two minutes: a 2 GB open takes a while.
  const long = (fn, what, ...args) => waitFor(() => app.script(fn, ...args), what, { timeout: 120000 });
  try {
    await app.until(() => document.querySelector('.kv-open') !== null, 'the home screen');
    const clicked = Date.now();
    await app.script(() => document.querySelector('.kv-open').click());
    await long((n) => document.getElementById(`m${n}`) !== null, 'the last message', count);
    console.log(`desktop app: click to the last message of the ${mb(fileSize)} MB memory: ${((Date.now() - clicked) / 1000).toFixed(2)} s`);

    /** Presses play on message n's video and gives the ms until its first frame and the web process's growth. */
    const firstFrame = async (n) => {
      await app.reveal(`#m${n}`);
      await app.until((id) => document.querySelector(`#m${id} video`) !== null, 'the video', n);
      const [web] = app.webProcessPids();
      const before = status(web, 'VmRSS');
      await app.script((id) => {
        const v = document.querySelector(`#m${id} video`);
        window.__frame = null;
        const seen = () => { window.__frame ??= performance.now(); };
        if (v.requestVideoFrameCallback) v.requestVideoFrameCallback(seen);
        v.addEventListener('playing', () => setTimeout(() => { if (v.readyState >= 2) seen(); }), { once: true });
        window.__press = performance.now();
      }, n);
      await app.driver.findElement({ css: `#m${n} video` }).click();
      const ms = await long(() => window.__frame !== null && window.__frame - window.__press, 'the first frame');
      // Let it play on for a while, as a viewer would, then read what the processes hold.
      await long((id) => document.querySelector(`#m${id} video`).currentTime > 1.5, 'two seconds of playing', n);
      const grown = status(web, 'VmRSS') - before;
      const appRss = status(app.appPid(), 'VmRSS');
      await app.script((id) => document.querySelector(`#m${id} video`).pause(), n);
      return { ms, grown, appRss };
    };
    const short = await firstFrame(count - 2);
    const big = await firstFrame(count - 1);
    console.log(`  2 s video: first frame ${short.ms.toFixed(0)} ms after the press; web process grew ${mb(short.grown)} MB`);
    console.log(`  ${BIG_MB} MB video: first frame ${big.ms.toFixed(0)} ms after the press (goal <= 1500 ms); ` +
      `web process grew ${mb(big.grown)} MB, ${mb(big.grown - short.grown)} MB more than for the 2 s video (goal <= 100 MB)`);
    console.log(`  app process while the chat is open and the video plays: ${mb(big.appRss)} MB = ` +
      `${(big.appRss / fileSize).toFixed(3)}x the file (goal <= 0.2x)`);
    await app.reveal(`#m${count}`);
    const photo = await app.until((n) => {
      const img = document.querySelector(`#m${n} img`);
      return img && img.complete && img.naturalWidth > 0 && img.naturalWidth;
    }, 'the photo after the video', count);
    console.log(`  the photo stored after the big video shows (${photo} px wide)`);
  } finally {
    await app.dispose();
  }
}

try {
  const started = Date.now();
  const { folder, count } = makeMemory();
  const memory = path.join(work, 'big.kivora');
  await packFolder(folder, memory, { store: true });
  fs.rmSync(folder, { recursive: true });
  const size = fs.statSync(memory).size;
  console.log(`made a ${mb(size)} MB memory (${VIDEOS} videos, a ${BIG_MB} MB video, a photo, ${count} messages) in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  execFileSync(path.join(BIN_DIR, 'kivora-bench-open'), ['--file', memory, '--runs', '3'], {
    stdio: 'inherit',
    env: { ...process.env, KIVORA_MASTER_KEY: TEST_MASTER_KEY },
  });
  await desktop(memory, size, count);
} finally {
  if (!keep) fs.rmSync(work, { recursive: true, force: true });
}
