// The stand-alone page in Debian's Chromium: who-is-who after an import (own side, sender names, the
// export's months), and axe-core over every screen in every built-in palette. Screenshots of each
// palette go to KIVORA_ARTIFACTS_DIR (default build/e2e-artifacts/palettes) for a person to look at.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { strToU8, zipSync } from 'fflate';
import { chromium } from 'playwright-core';
import { makeMedia } from '../../tools/media/make-media.mjs';
import { reveal } from './lib/chromium.mjs';
import { makePng } from './lib/fixtures.mjs';
import { serveFolder } from './lib/staticServer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const dist = resolve(process.env.KIVORA_PAGE_DIST ?? join(here, '..', 'dist'));
const artifacts = resolve(process.env.KIVORA_ARTIFACTS_DIR ?? join(here, '..', '..', 'build', 'e2e-artifacts', 'palettes'));
const AXE_SOURCE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

const PALETTES = {
  classic: ['claro', 'arena', 'cielo', 'menta', 'oscuro', 'carbon'],
  kivorachat: ['crema', 'noche', 'amanecer', 'salvia', 'arena', 'tinta', 'bruma', 'oro-viejo'],
};

/** A group export: three senders (Luis most active), a photo, a voice note, a document, a link and a notice. */
const GROUP_CHAT = [
  '[2/3/21, 9:00:00] Ana: ‎Los mensajes y las llamadas están cifrados de extremo a extremo.',
  '[2/3/21, 9:01:00] Ana: hola a todos',
  '[2/3/21, 9:02:00] Luis: ¿quedamos el sábado? https://example.org/planes/sabado?hora=10&sitio=parque',
  '[2/3/21, 9:03:00] Luis: ‎<adjunto: 00000001-PHOTO-2021-03-02.jpg>',
  '[2/3/21, 9:03:30] Luis: ‎<adjunto: plan del sábado.pdf>',
  '[2/3/21, 9:04:00] Marta: me apunto',
  '[2/3/21, 9:05:00] Marta: ‎<adjunto: 00000002-AUDIO-2021-03-02.opus>',
  '[2/3/21, 9:06:00] Ana: yo también',
  '[3/3/21, 18:00:00] Luis: perfecto <Se editó este mensaje.>',
  '[3/3/21, 18:01:00] Luis: ‎<imagen omitida>',
  '[14/1/22, 10:00:00] Marta: feliz año',
  '[14/1/22, 10:01:00] Luis: igualmente',
].join('\n');

const PAIR_CHAT = [
  '[5/6/23, 8:00:00] Ana: buenos días',
  '[5/6/23, 8:01:00] Ana: ¿despierto?',
  '[5/6/23, 8:02:00] Yo: sí, aquí',
  '[9/8/23, 8:03:00] Yo: ya voy',
].join('\n');

function exportZip(folder, chat, extra = {}) {
  return Buffer.from(zipSync({ [`${folder}/_chat.txt`]: strToU8(chat), ...extra }));
}

const groupZip = () => exportZip('Grupo', GROUP_CHAT, {
  'Grupo/00000001-PHOTO-2021-03-02.jpg': makePng(320, 200, [40, 120, 90]),
  'Grupo/00000002-AUDIO-2021-03-02.opus': voiceNote,
  'Grupo/plan del sábado.pdf': strToU8('%PDF-1.4\n%%EOF\n'),
});

let browser;
let server;
let work;

// A real voice note, so that the player is measured with its controls built.
let voiceNote;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kivora-legibility-'));
  const media = makeMedia(join(work, 'media'));
  voiceNote = readFileSync(join(work, 'media', media.find((file) => file.type === 'audio/ogg' && !file.broken).name));
  cpSync(dist, join(work, 'kivora'), { recursive: true });
  server = await serveFolder(work);
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

async function openPage(settings, viewport = { width: 1100, height: 820 }) {
  const context = await browser.newContext({ viewport });
  await context.addInitScript((text) => {
    if (text !== null) localStorage.setItem('kivorachat.settings.v1', text);
  }, settings === undefined ? null : JSON.stringify(settings));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}kivora/index.html`);
  return { page, errors, close: () => context.close() };
}

async function importZip(page, name, buffer) {
  await page.waitForSelector('.import-drop');
  await page.setInputFiles('.import-drop input', { name, mimeType: 'application/zip', buffer });
  await page.waitForSelector('.chat .row');
}

/** Serious and critical axe-core findings on the page as it is now, one line per element. */
async function axeFindings(page) {
  await page.evaluate((source) => {
    if (!window.axe) (0, eval)(source);
  }, AXE_SOURCE);
  return page.evaluate(async () => {
    // The doodle is a masked generated layer over the whole column; axe cannot see through a mask
    // and would call every text above it undecidable. Without it, texts are measured against the
    // surfaces they sit on (the doodle adds at most a few per cent of its colour there).
    const noDoodle = document.createElement('style');
    noDoodle.textContent = '.chat::before { content: none !important; }';
    document.head.append(noDoodle);
    const result = await window.axe.run(document, { resultTypes: ['violations'] }).finally(() => noDoodle.remove());
    return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .flatMap((v) => v.nodes.map((n) => `${v.id} (${v.impact}) ${n.target.join(' ')}: ${(n.failureSummary ?? '').split('\n').slice(1).join(' ').trim()}`));
  });
}

async function shot(page, name) {
  mkdirSync(artifacts, { recursive: true });
  await page.screenshot({ path: join(artifacts, `chromium-${name}.png`) });
}

const rows = (page) => page.$$eval('.row', (els) => els.map((row) => ({
  side: row.classList.contains('out') ? 'out' : 'in',
  name: row.querySelector('.sender-name')?.textContent ?? null,
})));

describe('who is who after an import', () => {
  it('asks who the reader is with three senders, then names the others and puts the reader on the right', async () => {
    const { page, errors, close } = await openPage();
    try {
      await importZip(page, 'Grupo.zip', groupZip());
      await page.waitForSelector('.me-prompt');
      assert.deepEqual(await page.$$eval('.me-prompt .skin-option', (els) => els.map((el) => el.textContent)),
        ['Luis', 'Marta', 'Ana', 'Ninguno de ellos']);
      assert.equal(await page.textContent('.chat-header .subtitle'), 'marzo 2021 – enero 2022');
      assert.ok((await rows(page)).every((row) => row.side === 'in'), 'nobody is on the right before the answer');
      await page.click('.me-prompt .skin-option:has-text("Marta")');
      await page.waitForSelector('.me-prompt', { state: 'detached' });
      const drawn = await rows(page);
      assert.deepEqual(drawn.filter((row) => row.side === 'out').length, 3);
      assert.deepEqual(drawn.filter((row) => row.name !== null).map((row) => row.name), ['Ana', 'Luis', 'Ana', 'Luis', 'Luis']);
      // A name keeps its colour wherever it shows.
      const colours = await page.$$eval('.sender-name', (els) => els.map((el) => `${el.textContent}=${getComputedStyle(el).color}`));
      assert.equal(new Set(colours.filter((c) => c.startsWith('Luis='))).size, 1);
      // The answer is kept and can be changed in the customisation sheet, which lists the senders.
      await page.click('.hbtn[aria-label="Personalizar"]');
      const who = await page.$$eval('.sheet.customise .skin-option', (els) => els.map((el) => `${el.textContent}${el.classList.contains('active') ? '*' : ''}`));
      assert.ok(who.includes('Marta*') && who.includes('Luis') && who.includes('Ana'), who.join());
      assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('kivorachat.settings.v1'))).meSender, 'Marta');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('offers the remaining sender of a two-person export named after the other person', async () => {
    const { page, close } = await openPage();
    try {
      await importZip(page, 'WhatsApp Chat with Ana.zip', exportZip('WhatsApp Chat with Ana', PAIR_CHAT));
      await page.waitForSelector('.me-prompt');
      assert.deepEqual(await page.$$eval('.me-prompt .skin-option', (els) => els.map((el) => `${el.textContent}${el.classList.contains('active') ? '*' : ''}`)),
        ['Yo*', 'Ana', 'Ninguno de ellos']);
      assert.equal(await page.textContent('.chat-header .subtitle'), 'junio 2023 – agosto 2023');
      // Until answered the suggestion already decides the sides; no names in a chat of two.
      assert.deepEqual((await rows(page)).map((row) => row.side), ['in', 'in', 'out', 'out']);
      assert.equal(await page.$('.sender-name'), null);
      await page.click('.me-prompt .skin-option.active');
      await page.waitForSelector('.me-prompt', { state: 'detached' });
      assert.deepEqual((await rows(page)).map((row) => row.side), ['in', 'in', 'out', 'out']);
    } finally {
      await close();
    }
  });
});

describe('axe-core finds nothing serious in any built-in palette', () => {
  for (const [skin, palettes] of Object.entries(PALETTES)) {
    for (const palette of palettes) {
      it(`${skin} / ${palette}`, async () => {
        const { page, errors, close } = await openPage({ skin, palette });
        const findings = [];
        const check = async (screen) => {
          for (const line of await axeFindings(page)) findings.push(`${screen}: ${line}`);
        };
        try {
          await page.waitForSelector('.import-drop');
          await check('import');
          await importZip(page, 'Grupo.zip', groupZip());
          await page.waitForSelector('.me-prompt');
          await check('who are you');
          await page.click('.me-prompt .skin-option:has-text("Ana")');
          await page.waitForSelector('.me-prompt', { state: 'detached' });
          await check('chat top');
          if (skin === 'classic' && palette === 'claro') {
            // The measurement itself: a notice that does not stand out is reported.
            await page.addStyleTag({ content: '.system > span { color: #f0e8c0 !important; }' });
            assert.ok((await axeFindings(page)).some((line) => line.startsWith('color-contrast (serious)')));
            await page.evaluate(() => document.querySelector('head > style:last-of-type').remove());
          }
          await shot(page, `${skin}-${palette}-chat`);
          await reveal(page, '.audio');
          await page.waitForSelector('.audio .audio-btn');
          await check('chat media');
          await page.click('.hbtn[aria-label="Buscar"]');
          await page.fill('.searchbar input', 'apunto');
          await page.waitForFunction(() => document.querySelector('.search-count')?.textContent === '1/1');
          await check('search hit');
          await shot(page, `${skin}-${palette}-search`);
          await page.click('.search-close');
          await page.click('.hbtn[aria-label="Ir a fecha"]');
          await page.waitForSelector('.sheet.datenav');
          await check('month sheet');
          await page.click('.datenav-month');
          await page.waitForSelector('.sheet.datenav', { state: 'detached' });
          await reveal(page, 'img.photo');
          await page.click('img.photo');
          await page.waitForSelector('.lightbox');
          await check('lightbox');
          await page.click('.lightbox-close');
          await page.click('.hbtn[aria-label="Personalizar"]');
          await page.waitForSelector('.sheet.customise');
          await check('customisation sheet');
          await shot(page, `${skin}-${palette}-sheet`);
          assert.deepEqual(findings, []);
          assert.deepEqual(errors, []);
        } finally {
          await close();
        }
      });
    }
  }
});
