// The chat info sheet of the stand-alone page in Debian's Chromium, on an imported export ZIP:
// tabs, jumps back into the chat, insights from a worker, CSV download, copied text and axe-core.
// KIVORA_SHOTS_DIR, when set, receives screenshots in a light and a dark palette and a narrow window.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { strToU8, zipSync } from 'fflate';
import { chromium } from 'playwright-core';
import { makePng } from './lib/fixtures.mjs';
import { serveFolder } from './lib/staticServer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const dist = resolve(process.env.KIVORA_PAGE_DIST ?? join(here, '..', 'dist'));
const shots = process.env.KIVORA_SHOTS_DIR;
const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// Worked out by hand: 6 messages, 3 each; Luis answers after 20 and 90 minutes (median 55), Ana
// only after more than 12 hours; March is empty; 7 April 2024 was a Sunday.
const CHAT = [
  '[31/1/24, 23:50:00] Ana: Hola Luis! 😀 mira https://example.com/playa',
  '[1/2/24, 0:10:00] Luis: Hola, qué tal? 👍🏽👍🏽',
  '[1/2/24, 0:30:00] Luis: ‎<adjunto: 00000010-PHOTO-2024-02-01.jpg>',
  '[7/4/24, 23:30:00] Ana: 🇪🇸🇪🇸 ¡Canción! cancion CANCIÓN',
  '[8/4/24, 1:00:00] Luis: ‎<adjunto: 00000011-menu.pdf>',
  '[9/4/24, 14:00:00] Ana: canción y the de',
].join('\n');
const PDF = '%PDF-1.4\n%%EOF\n';

function exportZip() {
  return Buffer.from(zipSync({
    'WhatsApp Chat - Ana/_chat.txt': strToU8(CHAT),
    'WhatsApp Chat - Ana/00000010-PHOTO-2024-02-01.jpg': makePng(320, 200, [40, 120, 90]),
    'WhatsApp Chat - Ana/00000011-menu.pdf': strToU8(PDF),
  }));
}

let browser;
let server;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kivora-info-'));
  cpSync(dist, join(work, 'www', 'kivora'), { recursive: true });
  server = await serveFolder(join(work, 'www'));
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

/** The imported chat, in a window of the given size with the given saved settings. */
async function importedChat({ width = 900, height = 900, settings = null } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  if (settings) {
    await context.addInitScript((value) => localStorage.setItem('kivorachat.settings.v1', value), JSON.stringify(settings));
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}kivora/index.html`);
  await page.setInputFiles('.import-drop input', { name: 'export.zip', mimeType: 'application/zip', buffer: exportZip() });
  await page.waitForSelector('#m5');
  // The page asks once who the reader is; these tests read the chat as nobody in it.
  await page.click('.me-prompt .skin-option.none');
  await page.waitForSelector('.me-prompt', { state: 'detached' });
  return { page, errors, close: () => context.close() };
}

async function openInfo(page) {
  await page.click('.chat-header .hbtn.info');
  await page.waitForSelector('.info-sheet [data-tab="media"][aria-selected="true"]');
}

async function showTab(page, tab) {
  await page.click(`.info-sheet [data-tab="${tab}"]`);
  await page.waitForSelector(`.info-panel[data-panel="${tab}"]`);
  if (tab === 'insights') await page.waitForSelector('.info-sender');
  if (tab === 'media') await page.waitForFunction(() => document.querySelector('.info-media-item img')?.naturalWidth > 0);
}

async function expectJumpTo(page, id, flash) {
  await page.waitForSelector('.info-sheet', { state: 'detached' });
  if (flash) await page.waitForFunction((i) => document.getElementById(i).classList.contains('flash'), id);
  await page.waitForFunction((i) => {
    const body = document.querySelector('.chat-body').getBoundingClientRect();
    const el = document.getElementById(i).getBoundingClientRect();
    return el.top >= body.top - 1 && el.bottom <= body.bottom + 1;
  }, id);
}

async function shot(page, name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, `${name}.png`) });
}

async function axeViolations(page) {
  await page.evaluate(AXE_SOURCE);
  return page.evaluate(() => window.axe.run('.info-sheet', { resultTypes: ['violations'] })
    .then((r) => r.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`))));
}

describe('chat info of an imported export', () => {
  it('shows the four tabs, and each item jumps back to its message', async () => {
    const { page, errors, close } = await importedChat();
    try {
      await openInfo(page);
      assert.deepEqual(await page.$$eval('.info-sheet [data-tab]', (tabs) => tabs.map((t) => t.textContent)),
        ['Multimedia', 'Enlaces', 'Documentos', 'Estadísticas']);
      await showTab(page, 'media');
      assert.deepEqual(await page.$$eval('.info-media-item', (t) => t.map((e) => e.dataset.messageId)), ['2']);
      assert.equal(await page.textContent('.info-month-heading'), 'febrero de 2024');
      await page.click('.info-media-item');
      await expectJumpTo(page, 'm2', true);

      await openInfo(page);
      await showTab(page, 'links');
      assert.equal(await page.textContent('.info-link .info-url'), 'https://example.com/playa');
      await page.click('.info-link');
      await expectJumpTo(page, 'm0', true);

      await openInfo(page);
      await showTab(page, 'docs');
      await page.waitForFunction(() => /B$/.test(document.querySelectorAll('.info-doc .info-row-meta')[0].textContent));
      assert.match(await page.textContent('.info-doc'), /00000011-menu\.pdfPDF · 15\sBLuis · 8 abr 2024/);
      await page.click('.info-doc');
      await expectJumpTo(page, 'm4', true);

      await openInfo(page);
      await showTab(page, 'insights');
      await page.dispatchEvent('.info-month[data-month="2024-04"]', 'click');
      await expectJumpTo(page, 'day-2024-04-07', false);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('works out the hand-counted insights in a worker', async () => {
    const { page, close } = await importedChat();
    try {
      await openInfo(page);
      await showTab(page, 'insights');
      const seen = await page.evaluate(() => {
        const attrs = (sel, ...names) => [...document.querySelectorAll(sel)].map((el) => names.map((n) => el.getAttribute(n)).join(' '));
        return {
          path: document.querySelector('.info-insights').dataset.computedBy,
          totals: [...document.querySelectorAll('.info-total dd')].map((d) => d.textContent),
          senders: attrs('.info-sender', 'data-sender', 'data-count'),
          replies: [...document.querySelectorAll('.info-sender td:last-child')].map((d) => d.textContent.replace(/\s/g, ' ')),
          months: attrs('.info-month', 'data-month', 'data-count'),
          sundayNight: document.querySelector('.info-hour[data-weekday="6"][data-hour="23"]').dataset.count,
          emoji: attrs('.info-emoji', 'data-emoji', 'data-count'),
          words: attrs('.info-word', 'data-word', 'data-count').slice(0, 2),
        };
      });
      assert.deepEqual(seen, {
        path: 'worker',
        totals: ['6', '2', '5', '31 ene 2024', '9 abr 2024', '3 días seguidos7 abr 2024 – 9 abr 2024'],
        senders: ['Ana 3', 'Luis 3'],
        replies: ['—', '55 min'],
        months: ['2024-01 1', '2024-02 2', '2024-03 0', '2024-04 3'],
        sundayNight: '1',
        emoji: ['🇪🇸 2', '👍🏽 2', '😀 1'],
        words: ['canción 4', 'hola 2'],
      });
    } finally {
      await close();
    }
  });

  it('downloads the CSV, copies the text and passes axe-core on every tab', async () => {
    const { page, close } = await importedChat();
    try {
      await openInfo(page);
      for (const tab of ['media', 'links', 'docs', 'insights']) {
        await showTab(page, tab);
        assert.deepEqual(await axeViolations(page), [], tab);
      }
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('.info-save')]);
      // Named after the chat, whose title the export's folder "WhatsApp Chat - Ana" gives.
      assert.equal(download.suggestedFilename(), 'Ana-insights.csv');
      const csv = readFileSync(await download.path(), 'utf8').split('\r\n');
      assert.ok(csv.includes('sender,Luis,median_reply_seconds,3300'));
      await page.click('.info-copy');
      await page.waitForSelector('.info-export-status[data-status="copied"]');
      assert.match(await page.evaluate(() => navigator.clipboard.readText()), /— Estadísticas\nMensajes: 6\n/);
    } finally {
      await close();
    }
  });

  it('keeps its look in a light and a dark palette and in a narrow window', async () => {
    for (const [name, options] of [
      ['info-light', { settings: { skin: 'classic', palette: 'claro' } }],
      ['info-dark', { settings: { skin: 'kivorachat', palette: 'noche' } }],
      ['info-narrow', { width: 360, height: 740 }],
    ]) {
      const { page, close } = await importedChat(options);
      try {
        await openInfo(page);
        await showTab(page, 'insights');
        // The sheet fits the window: nothing of it runs off to the side.
        const overflow = await page.evaluate(() => {
          const sheet = document.querySelector('.info-sheet');
          return sheet.getBoundingClientRect().right - window.innerWidth;
        });
        assert.ok(overflow <= 0, `${name}: the sheet runs ${overflow}px past the window`);
        const bar = await page.evaluate(() => getComputedStyle(document.querySelector('.info-bar')).fill);
        assert.notEqual(bar, 'rgb(0, 0, 0)', `${name}: bars take the palette's accent`);
        await shot(page, name);
        await showTab(page, 'media');
        await shot(page, `${name}-media`);
      } finally {
        await close();
      }
    }
  });
});
