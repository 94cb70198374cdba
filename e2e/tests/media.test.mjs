// Media as phones make it, in the real desktop app: Ogg Opus and Vorbis voice notes, AAC, MP3,
// H.264 videos, a JPEG photo, static and animated WebP stickers, a PDF and a vCard, encoded by
// ffmpeg, opusenc and sox, plus broken files that must say they cannot be played.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { makeMedia } from '../../tools/media/make-media.mjs';
import { launchApp, packMemory, tempDir } from '../lib/app.mjs';

const mediaFolder = tempDir('kivora-media-');
const files = makeMedia(mediaFolder);

let app;
// What the memory scheme serves documents as, by extension.
const SCHEME_TYPES = { pdf: 'application/pdf', vcf: 'application/octet-stream' };
const idOf = (name) => files.findIndex((file) => file.name === name) + 1;
const until = (fn, what, ...args) => app.until(fn, what, ...args);
const seconds = (text) => {
  const [m, s] = text.split(':').map(Number);
  return m * 60 + s;
};

before(async () => {
  const messages = files.map((file, i) => ({
    id: i + 1,
    ts: `2024-02-14T10:${String(i).padStart(2, '0')}:00`,
    sender: i % 2 ? 'Ana' : 'Luis',
    kind: 'media',
    attachment: { fileName: file.name, mediaKey: null, kind: file.kind, omitted: false },
  }));
  const media = Object.fromEntries(files.map((file) => [file.name, fs.readFileSync(path.join(mediaFolder, file.name))]));
  const memory = await packMemory({
    manifest: { title: 'Ana', meSender: 'Luis', participants: ['Ana', 'Luis'] },
    chat: { messages },
    media,
  });
  app = await launchApp({ env: { LANG: 'es_ES.UTF-8', LANGUAGE: 'es_ES', KIVORA_TEST_OPEN_FILE: memory } });
  await until(() => document.querySelector('.kv-open') !== null, 'the home screen');
  // Every error the page reports from here on is collected.
  await app.script(() => {
    window.__errors = [];
    const original = console.error;
    console.error = (...args) => {
      window.__errors.push(args.map(String).join(' '));
      original.apply(console, args);
    };
    window.addEventListener('error', (e) => window.__errors.push(`error: ${e.message}`));
    window.addEventListener('unhandledrejection', (e) => window.__errors.push(`rejection: ${e.reason}`));
    document.querySelector('.kv-open').click();
  });
  await until((n) => document.getElementById(`m${n}`) !== null, 'the conversation', files.length);
});

after(async () => {
  await app?.dispose();
});

async function show(id) {
  await app.reveal(`#m${id}`);
}

/** Watches one media element: how far its time has gone, and which events came. */
async function watch(id, selector) {
  await until((n, s) => document.querySelector(`#m${n} ${s}`) !== null, `the media element of #m${id}`, id, selector);
  await app.script((n, s) => {
    const media = document.querySelector(`#m${n} ${s}`);
    const seen = { furthest: 0, events: [], durations: [] };
    window.__watch = window.__watch || {};
    window.__watch[n] = seen;
    for (const type of ['play', 'playing', 'ended', 'error']) media.addEventListener(type, () => seen.events.push(type));
    media.addEventListener('durationchange', () => seen.durations.push(media.duration));
    media.addEventListener('timeupdate', () => { seen.furthest = Math.max(seen.furthest, media.currentTime); });
  }, id, selector);
}

const playable = (kind) => files.filter((file) => file.kind === kind && !file.broken);

describe('voice notes and other audio', () => {
  for (const file of playable('audio')) {
    it(`${file.name} (${file.about}) shows ${file.seconds} s and plays on one press`, async () => {
      const id = idOf(file.name);
      await show(id);
      const shown = await until((n) => {
        const text = document.querySelector(`#m${n} .audio-time`)?.textContent;
        return text && /^\d+:\d\d$/.test(text) && document.querySelector(`#m${n} audio`)?.readyState >= 1 && text;
      }, `the length of ${file.name}`, id);
      assert.ok(Math.abs(seconds(shown) - file.seconds) <= 1, `${file.name} shows ${shown}`);
      await watch(id, 'audio');
      await app.script((n) => {
        // The widest the progress fill gets while the note plays.
        const fill = document.querySelector(`#m${n} .audio-fill`);
        window.__watch[n].widest = 0;
        new MutationObserver(() => {
          window.__watch[n].widest = Math.max(window.__watch[n].widest, parseFloat(fill.style.width));
        }).observe(fill, { attributeFilter: ['style'] });
      }, id);
      await app.driver.findElement({ css: `#m${id} .audio-btn` }).click();
      await until((n) => window.__watch[n].furthest > 0, `${file.name} to advance`, id);
      // The null sound device plays faster than real time, so the note may already have ended.
      const state = await until((n) => {
        const seen = window.__watch[n];
        return seen.widest > 0 && { widest: seen.widest, events: seen.events };
      }, `${file.name} to fill its bar`, id);
      await app.script((n) => document.querySelector(`#m${n} audio`).pause(), id);
      assert.ok(state.widest <= 100, JSON.stringify(state));
      assert.ok(!state.events.includes('error'));
    });
  }
});

describe('videos', () => {
  for (const file of playable('video')) {
    it(`${file.name} (${file.about}) plays on one press with its length and size`, async () => {
      const id = idOf(file.name);
      await show(id);
      await watch(id, 'video');
      await app.driver.findElement({ css: `#m${id} video` }).click();
      await until((n) => window.__watch[n].furthest > 0, `${file.name} to advance`, id);
      // On a busy machine GStreamer may state a wrong length besides the file's own, before it (132.6 s
      // for a 3 s file) or after it (179.84 s for a 2 s file, once playback had ended), so the check
      // is that the file's own length is stated at all.
      const settled = await until((n, s) => [...window.__watch[n].durations, document.querySelector(`#m${n} video`).duration]
        .some((stated) => Math.abs(stated - s) <= 1), `${file.name} to state its length`, id, file.seconds)
        .then(() => true, () => false);
      const video = await app.script((n) => {
        const v = document.querySelector(`#m${n} video`);
        return { duration: v.duration, width: v.videoWidth, height: v.videoHeight, src: v.src.slice(0, 5), events: window.__watch[n].events, durations: window.__watch[n].durations };
      }, id);
      assert.ok(settled, `${file.name} lasts ${video.duration}; lengths stated: ${video.durations.join(', ')}`);
      assert.deepEqual([video.width, video.height, video.src], [file.width, file.height, 'http:']);
      assert.deepEqual(video.events.slice(0, 1), ['play']);
      assert.ok(!video.events.includes('error'));
    });
  }
});

describe('photos, stickers and documents', () => {
  for (const file of files.filter((f) => f.kind === 'image' || f.kind === 'sticker')) {
    it(`${file.name} (${file.about}) is decoded`, async () => {
      const id = idOf(file.name);
      await show(id);
      const size = await until((n) => {
        const img = document.querySelector(`#m${n} img`);
        return img && img.complete && img.naturalWidth > 0 && [img.naturalWidth, img.naturalHeight];
      }, `${file.name} to decode`, id);
      assert.deepEqual(size, [file.width, file.height]);
    });
  }

  for (const file of files.filter((f) => f.kind === 'document' || f.kind === 'vcard')) {
    it(`${file.name} links to its exact bytes and content type`, async () => {
      const href = await app.script((n) => document.querySelector(`#m${n} a.file-chip`).href, idOf(file.name));
      const got = await app.fetch(href);
      const bytes = fs.readFileSync(path.join(mediaFolder, file.name));
      assert.equal(got.status, 200);
      assert.equal(new Map(got.headers).get('content-type'), SCHEME_TYPES[path.extname(file.name).slice(1)]);
      assert.deepEqual([got.size, got.text], [bytes.length, bytes.toString('utf8')]);
    });
  }
});

describe('files that cannot be played', () => {
  for (const file of files.filter((f) => f.broken)) {
    it(`${file.name} (${file.broken}) says so, with its name and a save link`, async () => {
      const id = idOf(file.name);
      await show(id);
      // A video loads nothing until pressed; only then can the engine find it broken.
      if (file.kind === 'video') {
        await until((n) => document.querySelector(`#m${n} video`) !== null, 'the video', id);
        await app.driver.findElement({ css: `#m${id} video` }).click();
      }
      const box = await until((n) => {
        const el = document.querySelector(`#m${n} .media-unplayable`);
        return el && {
          text: el.querySelector('.media-unplayable-text').textContent,
          name: el.querySelector('.media-unplayable-name').textContent,
          download: el.querySelector('a.media-save').getAttribute('download'),
          href: el.querySelector('a.media-save').href,
          player: document.querySelector(`#m${n} audio, #m${n} video, #m${n} .audio-time`) !== null,
        };
      }, `the can't-play state of ${file.name}`, id);
      assert.deepEqual([box.text, box.name, box.download, box.player],
        ['No se puede reproducir este archivo', file.name, file.name, false]);
      const saved = await app.fetch(box.href);
      assert.deepEqual([saved.status, saved.size], [200, file.size]);
    });
  }

  it('left no error in the page', async () => {
    assert.deepEqual(await app.script(() => window.__errors), []);
  });
});
