// Media as phones make it, imported by the stand-alone page in Debian's Chromium from an Android
// export ZIP ("… (file attached)" lines): voice notes, videos, a photo, stickers, documents and
// broken files, encoded by ffmpeg, opusenc and sox.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { strToU8, zipSync } from 'fflate';
import { makeMedia } from '../../tools/media/make-media.mjs';
import { launchChromium, reveal } from './lib/chromium.mjs';
import { serveFolder } from './lib/staticServer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const dist = resolve(process.env.KIVORA_PAGE_DIST ?? join(here, '..', 'dist'));

let work;
let files;
let server;
let browser;
let page;
const errors = [];

// The export's first record is the encryption notice, so the file of index i is message i + 1.
const idOf = (name) => files.findIndex((file) => file.name === name) + 1;
const seconds = (text) => {
  const [m, s] = text.split(':').map(Number);
  return m * 60 + s;
};

function exportZip() {
  const lines = ['14/02/2024, 09:59 - Messages and calls are end-to-end encrypted. No one outside of this chat, not even WhatsApp, can read or listen to them.'];
  files.forEach((file, i) => {
    lines.push(`14/02/2024, 10:${String(i).padStart(2, '0')} - ${i % 2 ? 'Ana' : 'Luis'}: ${file.name} (file attached)`);
  });
  const entries = { 'WhatsApp Chat with Ana.txt': strToU8(lines.join('\n')) };
  for (const file of files) entries[file.name] = readFileSync(join(work, 'media', file.name));
  return Buffer.from(zipSync(entries));
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kivora-media-'));
  files = makeMedia(join(work, 'media'));
  const root = join(work, 'www');
  mkdirSync(root);
  cpSync(dist, join(root, 'kivora'), { recursive: true });
  server = await serveFolder(root);
  browser = await launchChromium();
  const context = await browser.newContext({ viewport: { width: 900, height: 760 } });
  page = await context.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(`${server.url}kivora/index.html`);
  await page.setInputFiles('.import-drop input', {
    name: 'WhatsApp Chat with Ana.zip', mimeType: 'application/zip', buffer: exportZip(),
  });
  await page.waitForSelector(`#m${files.length}`);
  // The page asks once who the reader is; the export's name makes the other sender the suggestion.
  await page.click('.me-prompt .skin-option.active');
  await page.waitForSelector('.me-prompt', { state: 'detached' });
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

async function show(id) {
  await reveal(page, `#m${id}`);
}

/** Records how far a media element's time has gone. */
async function watch(id, selector) {
  await page.waitForSelector(`#m${id} ${selector}`, { state: 'attached' });
  await page.evaluate(([n, s]) => {
    const media = document.querySelector(`#m${n} ${s}`);
    window.__furthest = window.__furthest || {};
    window.__furthest[n] = 0;
    media.addEventListener('timeupdate', () => { window.__furthest[n] = Math.max(window.__furthest[n], media.currentTime); });
  }, [id, selector]);
}

const playable = (kind) => files.filter((file) => file.kind === kind && !file.broken);

describe('voice notes and other audio', () => {
  for (const file of playable('audio')) {
    it(`${file.name} (${file.about}) shows ${file.seconds} s and plays on one press`, async () => {
      const id = idOf(file.name);
      await show(id);
      await page.waitForFunction((n) => document.querySelector(`#m${n} audio`)?.readyState >= 1
        && /^\d+:\d\d$/.test(document.querySelector(`#m${n} .audio-time`).textContent), id);
      const shown = await page.textContent(`#m${id} .audio-time`);
      assert.ok(Math.abs(seconds(shown) - file.seconds) <= 1, `${file.name} shows ${shown}`);
      await watch(id, 'audio');
      // Chromium plays in real time: watch the time move, then pause.
      await page.click(`#m${id} .audio-btn`);
      await page.waitForFunction((n) => window.__furthest[n] > 0.2, id);
      await page.click(`#m${id} .audio-btn[aria-label="Pausar"]`);
      await page.waitForFunction((n) => document.querySelector(`#m${n} audio`).paused, id);
      const fill = parseFloat(await page.$eval(`#m${id} .audio-fill`, (el) => el.style.width));
      assert.ok(fill > 0 && fill <= 100, `${file.name} fills ${fill}%`);
    });
  }
});

describe('videos', () => {
  for (const file of playable('video')) {
    it(`${file.name} (${file.about}) plays on one press with its length and size`, async () => {
      const id = idOf(file.name);
      await show(id);
      await watch(id, 'video');
      await page.click(`#m${id} video`);
      await page.waitForFunction((n) => window.__furthest[n] > 0.2, id);
      const video = await page.$eval(`#m${id} video`, (v) => ({ duration: v.duration, width: v.videoWidth, height: v.videoHeight }));
      assert.ok(Math.abs(video.duration - file.seconds) <= 1, `${file.name} lasts ${video.duration}`);
      assert.deepEqual([video.width, video.height], [file.width, file.height]);
      await page.$eval(`#m${id} video`, (v) => v.pause());
    });
  }
});

describe('photos, stickers and documents', () => {
  for (const file of files.filter((f) => f.kind === 'image' || f.kind === 'sticker')) {
    it(`${file.name} (${file.about}) is decoded`, async () => {
      const id = idOf(file.name);
      await show(id);
      const img = await page.waitForFunction((n) => {
        const el = document.querySelector(`#m${n} img`);
        return el && el.complete && el.naturalWidth > 0 && [el.naturalWidth, el.naturalHeight];
      }, id);
      assert.deepEqual(await img.jsonValue(), [file.width, file.height]);
    });
  }

  for (const file of files.filter((f) => f.kind === 'document' || f.kind === 'vcard')) {
    it(`${file.name} links to its exact bytes and content type`, async () => {
      // A deflated file gets its address once inflated, when its bubble is drawn.
      const chip = await page.waitForSelector(`#m${idOf(file.name)} a.file-chip[href]`);
      const got = await chip.evaluate(async (a) => {
        const blob = await (await fetch(a.href)).blob();
        return { type: blob.type, bytes: [...new Uint8Array(await blob.arrayBuffer())] };
      });
      assert.equal(got.type, file.type);
      assert.deepEqual(Buffer.from(got.bytes), readFileSync(join(work, 'media', file.name)));
    });
  }
});

describe('files that cannot be played', () => {
  for (const file of files.filter((f) => f.broken)) {
    it(`${file.name} (${file.broken}) says so, with its name and a save link`, async () => {
      const id = idOf(file.name);
      await show(id);
      // A video is pressed when it still offers itself: Chromium reads a local object URL even with
      // preload "none" and may find it broken before any press.
      if (file.kind === 'video') {
        await page.waitForSelector(`#m${id} video, #m${id} .media-unplayable`);
        // The press is moot when the state comes first and takes the video away under it.
        await page.locator(`#m${id} video`).click({ timeout: 2000 }).catch(() => {});
      }
      const box = await page.waitForFunction((n) => {
        const el = document.querySelector(`#m${n} .media-unplayable`);
        return el && {
          text: el.querySelector('.media-unplayable-text').textContent,
          name: el.querySelector('.media-unplayable-name').textContent,
          download: el.querySelector('a.media-save').getAttribute('download'),
          href: el.querySelector('a.media-save').href,
          player: document.querySelector(`#m${n} audio, #m${n} video, #m${n} .audio-time`) !== null,
        };
      }, id);
      const seen = await box.jsonValue();
      assert.deepEqual([seen.text, seen.name, seen.download, seen.player],
        ['No se puede reproducir este archivo', file.name, file.name, false]);
      const size = await page.evaluate(async (href) => (await (await fetch(href)).blob()).size, seen.href);
      assert.equal(size, file.size);
    });
  }

  it('left no error in the page or its console', () => {
    assert.deepEqual(errors, []);
  });
});
