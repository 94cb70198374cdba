// A video of tens of megabytes in the real desktop app: it plays from the host's media server, which the
// player reads by ranges, and the photo stored after it in the memory shows too.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, it } from 'node:test';
import { launchApp, packMemory, tempDir } from '../lib/app.mjs';

const folder = tempDir('kivora-bigvideo-');
const VIDEO = path.join(folder, 'VID-20240301-WA0001.mp4');
const PHOTO = path.join(folder, 'IMG-20240301-WA0002.jpg');
const FFMPEG = ['-hide_banner', '-loglevel', 'error', '-nostdin', '-y'];
// About 25 MB: noise keeps the encoder at the asked rate.
execFileSync('ffmpeg', [...FFMPEG, '-f', 'lavfi', '-i', 'testsrc2=size=640x360:rate=25:duration=10', '-vf',
  'noise=alls=40:allf=t', '-c:v', 'libx264', '-preset', 'ultrafast', '-pix_fmt', 'yuv420p', '-b:v', '20M', '-minrate',
  '20M', '-maxrate', '20M', '-bufsize', '20M', '-x264-params', 'nal-hrd=cbr', VIDEO]);
execFileSync('ffmpeg', [...FFMPEG, '-f', 'lavfi', '-i', 'testsrc=size=320x240:rate=1', '-frames:v', '1', PHOTO]);
const video = fs.readFileSync(VIDEO);

let app;
before(async () => {
  const name = (file) => path.basename(file);
  const memory = await packMemory({
    manifest: { title: 'Ana', meSender: 'Luis', participants: ['Ana', 'Luis'] },
    chat: {
      messages: [
        { id: 1, ts: '2024-03-01T10:00:00', sender: 'Ana', kind: 'text', text: 'Mira el vídeo' },
        { id: 2, ts: '2024-03-01T10:01:00', sender: 'Ana', kind: 'media', attachment: { fileName: name(VIDEO), mediaKey: null, kind: 'video', omitted: false } },
        { id: 3, ts: '2024-03-01T10:02:00', sender: 'Luis', kind: 'media', attachment: { fileName: name(PHOTO), mediaKey: null, kind: 'image', omitted: false } },
      ],
    },
    // The photo is stored after the video in the archive, so reading it means reading past the video.
    media: { [name(VIDEO)]: video, [name(PHOTO)]: fs.readFileSync(PHOTO) },
  }, { store: true });
  app = await launchApp({ env: { KIVORA_TEST_OPEN_FILE: memory } });
  await app.until(() => document.querySelector('.kv-open') !== null, 'the home screen');
  await app.script(() => document.querySelector('.kv-open').click());
  await app.until(() => document.getElementById('m3') !== null, 'the conversation');
});

after(async () => {
  await app?.dispose();
});

it(`plays a ${(video.length / 1e6).toFixed(0)} MB video from the media server`, async () => {
  await app.reveal('#m2');
  await app.until(() => document.querySelector('#m2 video') !== null, 'the video element');
  await app.script(() => {
    const v = document.querySelector('#m2 video');
    window.__seen = { furthest: 0, events: [] };
    for (const type of ['play', 'playing', 'error']) v.addEventListener(type, () => window.__seen.events.push(type));
    v.addEventListener('timeupdate', () => { window.__seen.furthest = Math.max(window.__seen.furthest, v.currentTime); });
  });
  await app.driver.findElement({ css: '#m2 video' }).click();
  await app.until(() => window.__seen.furthest > 0.5, 'the video to play');
  const state = await app.script(() => {
    const v = document.querySelector('#m2 video');
    return { src: v.src, width: v.videoWidth, height: v.videoHeight, events: window.__seen.events };
  });
  assert.match(state.src, /^http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]{32}\/[0-9a-f]{16}\/VID-20240301-WA0001\.mp4$/);
  assert.deepEqual([state.width, state.height], [640, 360]);
  assert.ok(!state.events.includes('error'), state.events.join(', '));

  // The same URL answers a range with exactly those bytes of the file.
  const part = await app.asyncScript(async (url) => {
    const response = await fetch(url, { headers: { Range: 'bytes=20000000-20000015' } });
    return { status: response.status, range: response.headers.get('Content-Range'), bytes: [...new Uint8Array(await response.arrayBuffer())] };
  }, state.src);
  assert.deepEqual(part, {
    status: 206,
    range: `bytes 20000000-20000015/${video.length}`,
    bytes: [...video.subarray(20000000, 20000016)],
  });
});

it('shows the photo stored after the video', async () => {
  await app.reveal('#m3');
  const size = await app.until(() => {
    const img = document.querySelector('#m3 img');
    return img && img.complete && img.naturalWidth > 0 && [img.naturalWidth, img.naturalHeight, img.src.slice(0, 5)];
  }, 'the photo to decode');
  assert.deepEqual(size, [320, 240, 'http:']);
});
