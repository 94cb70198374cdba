// Messages that the export only names, in a pre-built stand-alone page in Debian's Chromium:
// deleted and awaited messages, calls, shared places, polls, view-once media and a left-out
// document as the phone shows them, in Spanish; the map opening in a new tab; search finding a
// poll's option; every script drawn with real glyphs, in its own direction; and axe-core finding nothing serious among
// them in any built-in palette. Screenshots go to KIVORA_ARTIFACTS_DIR (default
// build/e2e-artifacts/kinds).
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { boxedCharacters, readsRightToLeft, SCRIPT_SAMPLES, UNASSIGNED } from '../../e2e/lib/glyphs.mjs';
import { launchChromium } from './lib/chromium.mjs';
import { makePrebuiltPage } from './lib/fixtures.mjs';
import { serveFolder } from './lib/staticServer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const dist = resolve(process.env.KIVORA_PAGE_DIST ?? join(here, '..', 'dist'));
const artifacts = resolve(process.env.KIVORA_ARTIFACTS_DIR ?? join(here, '..', '..', 'build', 'e2e-artifacts', 'kinds'));
const AXE_SOURCE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const MAP = 'https://maps.google.com/?q=40.4168,-3.7038';
const PALETTES = {
  classic: ['claro', 'arena', 'cielo', 'menta', 'oscuro', 'carbon'],
  kivorachat: ['crema', 'noche', 'amanecer', 'salvia', 'arena', 'tinta', 'bruma', 'oro-viejo'],
};
const DARK = new Set(['classic-oscuro', 'classic-carbon', 'kivorachat-noche', 'kivorachat-tinta']);
const omitted = (fields) => ({ fileName: '', mediaKey: null, kind: 'unknown', omitted: true, ...fields });

function page() {
  const at = (minute) => `2023-05-06T18:${String(minute).padStart(2, '0')}:00`;
  const messages = [
    { id: 1, ts: at(0), sender: 'Ana', kind: 'text', text: '¿qué hacemos esta noche?' },
    { id: 2, ts: at(1), sender: 'Ana', kind: 'text', deleted: true },
    { id: 3, ts: at(2), sender: 'Luis', kind: 'text', deleted: true },
    { id: 4, ts: at(3), sender: 'Ana', kind: 'text', location: { lat: 40.4168, lng: -3.7038, name: 'Café Central', url: MAP } },
    { id: 5, ts: at(4), sender: 'Luis', kind: 'text', poll: { question: '¿Dónde cenamos?', options: [{ text: 'Pizza', votes: 2 }, { text: 'Sushi', votes: 2 }, { text: 'Tacos', votes: 0 }] } },
    { id: 6, ts: at(5), sender: 'Ana', kind: 'text', call: { media: 'voice', missed: true, group: false } },
    { id: 7, ts: at(6), sender: 'Luis', kind: 'text', call: { media: 'video', missed: false, group: false } },
    { id: 8, ts: at(7), sender: 'Ana', kind: 'media', attachment: omitted({ kind: 'video', viewOnce: true }) },
    { id: 9, ts: at(8), sender: 'Ana', kind: 'text', waiting: true },
    { id: 10, ts: at(9), sender: 'Luis', kind: 'media', attachment: omitted({ kind: 'document', title: 'Presupuesto 2023.pdf' }) },
  ];
  Object.values(SCRIPT_SAMPLES).forEach((text, i) => messages.push({ id: 20 + i, ts: at(20 + i), sender: i % 2 ? 'Luis' : 'Ana', kind: 'text', text }));
  return { config: { title: 'Ana y Luis', meSender: 'Luis', defaultSkin: 'classic' }, messages, mediaFiles: [] };
}

let browser;
let server;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kivora-kinds-'));
  server = await serveFolder(makePrebuiltPage(dist, work, page()));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

async function openPage(settings = {}) {
  const context = await browser.newContext({ viewport: { width: 900, height: 1000 }, locale: 'es-ES' });
  await context.addInitScript((text) => {
    localStorage.setItem('kivorachat.locale.v1', 'es');
    localStorage.setItem('kivorachat.settings.v1', text);
  }, JSON.stringify(settings));
  const tab = await context.newPage();
  const errors = [];
  tab.on('pageerror', (error) => errors.push(error.message));
  await tab.goto(`${server.url}index.html`);
  // A pre-built page greets its reader first.
  await tab.click('.welcome-enter');
  await tab.waitForSelector('#m26');
  return { context, tab, errors };
}

async function shot(tab, name) {
  mkdirSync(artifacts, { recursive: true });
  await tab.screenshot({ path: join(artifacts, `chromium-${name}.png`) });
}

/** Serious and critical axe-core findings among the messages, one line per element. */
async function axeFindings(tab) {
  await tab.evaluate((source) => {
    if (!window.axe) (0, eval)(source);
  }, AXE_SOURCE);
  return tab.evaluate(async () => {
    // The doodle is a masked layer axe cannot see through; texts are measured against their bubbles.
    const noDoodle = document.createElement('style');
    noDoodle.textContent = '.chat::before { content: none !important; }';
    document.head.append(noDoodle);
    const result = await window.axe.run('.messages', { resultTypes: ['violations'] }).finally(() => noDoodle.remove());
    return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .flatMap((v) => v.nodes.map((n) => `${v.id} ${n.target.join(' ')}: ${(n.failureSummary ?? '').split('\n').slice(1).join(' ').trim()}`));
  });
}

describe('a pre-built page with every kind of message', () => {
  it('shows each kind in Spanish, opens the map in a new tab, finds a poll option and draws every script', async () => {
    const { context, tab, errors } = await openPage();
    try {
      const seen = await tab.evaluate(() => {
        const text = (selector) => document.querySelector(selector)?.textContent ?? null;
        return {
          deleted: [text('#m2 .bubble > .deleted'), text('#m3 .bubble > .deleted'), getComputedStyle(document.querySelector('#m3 .deleted-text')).fontStyle],
          place: [text('#m4 .location-name'), text('#m4 .location-card a')],
          poll: [text('#m5 .poll-question'), [...document.querySelectorAll('#m5 .poll-option')].map((o) => o.textContent),
            [...document.querySelectorAll('#m5 .poll-fill')].map((fill) => Math.round(fill.getBoundingClientRect().width / fill.parentElement.getBoundingClientRect().width * 100)),
            text('#m5 .poll-total')],
          calls: [text('#m6 .call-chip'), document.getElementById('m6').className, text('#m7 .call-chip'), document.getElementById('m7').className],
          viewOnce: text('#m8 .view-once'),
          waiting: [text('#m9 .waiting-text'), document.querySelector('#m9 .bubble').className],
          document: text('#m10 .media-missing'),
        };
      });
      assert.deepEqual(seen.deleted, ['🚫Se eliminó este mensaje.', '🚫Eliminaste este mensaje.', 'italic']);
      assert.deepEqual(seen.place, ['Café Central', 'Abrir en el mapa']);
      assert.deepEqual(seen.poll, ['¿Dónde cenamos?', ['Pizza2', 'Sushi2', 'Tacos0'], [50, 50, 0], '4 votos']);
      assert.deepEqual(seen.calls, ['📞Llamada de voz perdida', 'row in', '🎥Videollamada', 'row out']);
      assert.equal(seen.viewOnce, '1Vídeo de visualización única');
      assert.deepEqual(seen.waiting, ['Esperando este mensaje. Esto puede tomar tiempo.', 'bubble in waiting']);
      assert.equal(seen.document, '📄 Presupuesto 2023.pdf📎 Multimedia no incluida en la exportación');
      await shot(tab, 'kinds-light');

      await tab.evaluate(() => document.getElementById('m26').scrollIntoView({ block: 'end' }));
      await shot(tab, 'scripts');
      const texts = Object.values(SCRIPT_SAMPLES);
      assert.deepEqual(await tab.evaluate(boxedCharacters, { texts, selector: '#m20 .text' }), texts.map(() => ''));
      // The measurement itself: characters no face has are found boxed.
      assert.deepEqual(await tab.evaluate(boxedCharacters, { texts: [UNASSIGNED], selector: '#m20 .text' }), [UNASSIGNED]);
      // A Hebrew line ends at its left, final stop included; a Chinese one at its right.
      assert.deepEqual([await tab.evaluate(readsRightToLeft, { selector: '#m24 .text' }), await tab.evaluate(readsRightToLeft, { selector: '#m20 .text' })], [true, false]);

      // The map opens in a tab of its own; the page stays on the chat.
      await context.route('https://maps.google.com/**', (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<title>map</title>' }));
      const [map] = await Promise.all([context.waitForEvent('page'), tab.click('#m4 a.location-link')]);
      assert.equal(map.url(), MAP);
      await map.close();
      assert.ok(tab.url().endsWith('/index.html'));

      await tab.click('.hbtn[aria-label="Buscar"]');
      await tab.fill('.searchbar input', 'sushi');
      await tab.waitForFunction(() => document.querySelector('.search-count')?.textContent === '1/1');
      assert.equal(await tab.textContent('#m5 .poll-option-text mark'), 'Sushi');
      await tab.fill('.searchbar input', 'eliminaste');
      await tab.waitForFunction(() => document.querySelector('.search-count')?.textContent === '1/1');
      assert.equal(await tab.textContent('#m3 .deleted-text mark'), 'Eliminaste');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('reads well in every built-in palette', async () => {
    const findings = [];
    for (const [skin, palettes] of Object.entries(PALETTES)) {
      for (const palette of palettes) {
        const { context, tab, errors } = await openPage({ skin, palette });
        try {
          for (const line of await axeFindings(tab)) findings.push(`${skin}/${palette}: ${line}`);
          if (skin === 'classic' && palette === 'claro') {
            // The measurement itself: a deleted message's words too faint to read are reported.
            const faint = await tab.addStyleTag({ content: '.deleted-text { color: #e8e8e8 !important; }' });
            const faintFindings = (await axeFindings(tab)).filter((line) => line.startsWith('color-contrast') && line.includes('.deleted-text'));
            assert.equal(faintFindings.length, 2, 'both deleted messages are reported');
            await faint.evaluate((style) => style.remove());
          }
          if (DARK.has(`${skin}-${palette}`)) await shot(tab, `kinds-${skin}-${palette}`);
          findings.push(...errors);
        } finally {
          await context.close();
        }
      }
    }
    assert.deepEqual(findings, []);
  });
});
