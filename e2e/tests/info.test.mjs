// The chat info sheet in the real desktop app: its four tabs, every item jumping back into the
// chat, the insights worked out in a worker, the CSV saved through the host's save dialog, and
// the figures of the demo memory checked against a count made here from its chat document.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { axeViolations } from '../lib/axe.mjs';
import { png, WEBP } from '../lib/media.mjs';
import { BIN_DIR, launchApp, packMemory, ROOT, tempDir } from '../lib/app.mjs';

const att = (fileName, kind, omitted = false) => ({ fileName, mediaKey: null, kind, omitted });
const pad = (n) => String(n).padStart(2, '0');

/** Worked out by hand: see the figures asserted below. */
function conversation() {
  const messages = [];
  // 240 photos from Luis in June 2023, ten a day from Thursday 1 June, at 10:00 to 19:00.
  for (let i = 0; i < 240; i++) {
    const day = 1 + Math.floor(i / 10);
    messages.push({ id: 1000 + i, ts: `2023-06-${pad(day)}T${10 + (i % 10)}:00:00`, sender: 'Luis', kind: 'media', attachment: att('foto.png', 'image') });
  }
  messages.push(
    { id: 1, ts: '2024-01-31T23:50:00', sender: 'Ana', kind: 'text', text: 'Hola Luis! 😀 mira https://example.com/playa' },
    { id: 2, ts: '2024-02-01T00:10:00', sender: 'Luis', kind: 'text', text: 'Hola, qué tal? 👍🏽👍🏽' },
    { id: 3, ts: '2024-02-01T00:20:00', sender: null, kind: 'system', text: 'Ana cambió el asunto' },
    { id: 4, ts: '2024-02-01T00:30:00', sender: 'Luis', kind: 'media', attachment: att('foto.png', 'image'), text: 'Mira' },
    { id: 5, ts: '2024-04-07T23:30:00', sender: 'Ana', kind: 'text', text: '🇪🇸🇪🇸 ¡Canción! cancion CANCIÓN' },
    { id: 6, ts: '2024-04-08T01:00:00', sender: 'Luis', kind: 'media', attachment: att('menu.pdf', 'document') },
    { id: 7, ts: '2024-04-08T02:00:00', sender: 'Ana', kind: 'media', attachment: att('clip.mp4', 'video') },
    { id: 8, ts: '2024-04-09T14:00:00', sender: 'Ana', kind: 'media', attachment: att('pegatina.webp', 'sticker') },
  );
  return { messages };
}

const PDF = '%PDF-1.4\n%%EOF\n';
const shots = process.env.KIVORA_SHOTS_DIR;

/** Saves a screenshot of the window when KIVORA_SHOTS_DIR is set. */
async function shot(name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await app.asyncScript(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  fs.writeFileSync(path.join(shots, `${name}.png`), Buffer.from(await app.driver.takeScreenshot(), 'base64'));
}
let app;
let savePath;

/** Polls a function in the page until it gives a truthy value. */
const until = (fn, what, ...args) => app.until(fn, what, ...args);
const click = (selector) => app.script((s) => document.querySelector(s).click(), selector);

async function openInfo() {
  await click('.chat-header .hbtn.info');
  await until(() => document.querySelector('.info-sheet [data-tab="media"][aria-selected="true"]') !== null, 'the info sheet');
}

async function showTab(tab) {
  await click(`.info-sheet [data-tab="${tab}"]`);
  await until((t) => document.querySelector(`.info-panel[data-panel="${t}"]`) !== null, `the ${tab} tab`, tab);
}

/** Whether the element is inside the chat body's visible part, once its scroll has settled. */
function inView(id) {
  const body = document.querySelector('.chat-body').getBoundingClientRect();
  const el = document.getElementById(id)?.getBoundingClientRect();
  return el !== undefined && el.top >= body.top - 1 && el.bottom <= body.bottom + 1;
}

// The flash lasts about a second, which a busy machine's polling can miss: the page records each flash as it starts.
function recordFlashes() {
  window.__flashed = new Set();
  new MutationObserver((changes) => {
    for (const change of changes) {
      if (change.target.classList?.contains('flash')) window.__flashed.add(change.target.id);
    }
  }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['class'] });
}

async function expectJumpTo(id, flash) {
  await until(() => document.querySelector('.info-sheet') === null, 'the sheet to close');
  if (flash) await until((i) => window.__flashed.has(i), `${id} to flash`, id);
  await until(inView, `${id} in view`, id);
  if (!flash) assert.equal(await app.script((i) => window.__flashed.has(i), id), false);
  await app.script(() => window.__flashed.clear());
}

before(async () => {
  const memory = await packMemory({
    manifest: { title: 'Nosotros', displayName: 'Luis', meSender: 'Ana', participants: ['Ana', 'Luis'] },
    chat: conversation(),
    media: { 'foto.png': png(320, 200, [217, 168, 108]), 'pegatina.webp': WEBP, 'menu.pdf': PDF, 'clip.mp4': 'not really a video' },
  });
  savePath = path.join(tempDir('kivora-info-save-'), 'cifras.csv');
  app = await launchApp({ env: { LANG: 'es_ES.UTF-8', LANGUAGE: 'es_ES', KIVORA_TEST_OPEN_FILE: memory, KIVORA_TEST_SAVE_FILE: savePath } });
  await until(() => document.querySelector('.kv-open') !== null, 'the home screen');
  await click('.kv-open');
  await until(() => document.querySelector('#m8') !== null, 'the whole conversation');
  await app.script(recordFlashes);
});

after(async () => {
  await app?.dispose();
});

describe('chat info', () => {
  it('opens from the header on the media tab, newest first, loading only the tiles in view', async () => {
    assert.equal(await app.script(() => document.querySelector('.chat-header .hbtn.info').getAttribute('aria-label')), 'Información del chat');
    await openInfo();
    await until(() => document.querySelector('.info-media-item img')?.naturalWidth > 0, 'the first tiles to load');
    const seen = await app.script(() => ({
      title: document.querySelector('.info-sheet .info-title').textContent,
      tabs: [...document.querySelectorAll('.info-sheet [data-tab]')].map((b) => `${b.dataset.tab}:${b.getAttribute('aria-selected')}`),
      months: [...document.querySelectorAll('.info-month-heading')].slice(0, 3).map((h) => h.textContent),
      first: [...document.querySelectorAll('.info-media-item')].slice(0, 4).map((t) => t.dataset.messageId),
      tiles: document.querySelectorAll('.info-media-item').length,
      loaded: document.querySelectorAll('.info-media-item img').length,
      video: [document.querySelector('.info-media-item[data-message-id="7"] .info-play')?.textContent],
    }));
    assert.equal(seen.title, 'Nosotros');
    assert.deepEqual(seen.tabs, ['media:true', 'links:false', 'docs:false', 'insights:false']);
    assert.deepEqual(seen.months, ['abril de 2024', 'febrero de 2024', 'junio de 2023']);
    assert.deepEqual(seen.first, ['8', '7', '4', '1239']);
    // 242 tiles in all: one page is drawn, and of it only what is near the visible part loads.
    assert.ok(seen.tiles < 242, `${seen.tiles} tiles drawn at first`);
    assert.ok(seen.loaded < seen.tiles, `${seen.loaded} of ${seen.tiles} tiles loaded`);
    assert.deepEqual(seen.video, ['▶']);
    await app.script(() => {
      const panel = document.querySelector('.info-panel');
      panel.scrollTop = panel.scrollHeight;
    });
    await until((n) => document.querySelectorAll('.info-media-item').length > n, 'more tiles on scrolling', seen.tiles);
  });

  it('passes axe-core on every tab', async () => {
    for (const tab of ['media', 'links', 'docs', 'insights']) {
      await showTab(tab);
      if (tab === 'insights') await until(() => document.querySelector('.info-sender') !== null, 'the insights');
      assert.deepEqual(await axeViolations((fn, ...a) => app.asyncScript(fn, ...a), '.info-sheet'), [], tab);
    }
  });

  it('jumps from a photo to its message with the flash of a search hit', async () => {
    await showTab('media');
    await click('.info-media-item[data-message-id="4"]');
    await expectJumpTo('m4', true);
  });

  it('jumps from a link and from a document, showing the document\'s type and size', async () => {
    await openInfo();
    await showTab('links');
    assert.deepEqual(await app.script(() => [...document.querySelectorAll('.info-link')].map((l) => [l.dataset.messageId, l.querySelector('.info-url').textContent])),
      [['1', 'https://example.com/playa']]);
    await click('.info-link');
    await expectJumpTo('m1', true);
    await openInfo();
    await showTab('docs');
    await until(() => document.querySelector('.info-doc .info-row-meta')?.textContent.includes('B'), 'the document size');
    const doc = await app.script(() => [...document.querySelectorAll('.info-doc .info-doc-name, .info-doc .info-row-meta')].map((e) => e.textContent));
    assert.equal(doc[0], 'menu.pdf');
    assert.match(doc[1], /^PDF · 15\sB$/);
    assert.match(doc[2], /^Luis · 8 abr 2024$/);
    await click('.info-doc');
    await expectJumpTo('m6', true);
  });

  it('works out the insights in a worker with the hand-counted figures', async () => {
    await openInfo();
    await showTab('insights');
    await until(() => document.querySelector('.info-sender') !== null, 'the insights');
    const seen = await app.script(() => {
      const attrs = (sel, ...names) => [...document.querySelectorAll(sel)].map((el) => names.map((n) => el.getAttribute(n)).join(' '));
      return {
        path: document.querySelector('.info-insights').dataset.computedBy,
        totals: [...document.querySelectorAll('.info-total dd')].map((d) => d.textContent),
        senders: attrs('.info-sender', 'data-sender', 'data-count'),
        months: attrs('.info-month', 'data-month', 'data-count'),
        sundayNight: document.querySelector('.info-hour[data-weekday="6"][data-hour="23"]').dataset.count,
        thursdayTen: document.querySelector('.info-hour[data-weekday="3"][data-hour="10"]').dataset.count,
        hourCells: document.querySelectorAll('.info-hour').length,
        emoji: attrs('.info-emoji', 'data-emoji', 'data-count'),
        words: attrs('.info-word', 'data-word', 'data-count'),
        reply: document.querySelector('.info-sender[data-sender="Luis"] td:last-child').textContent,
      };
    });
    await shot('desktop-info-insights');
    assert.equal(seen.path, 'worker');
    assert.deepEqual(seen.senders, ['Luis 243', 'Ana 4']);
    assert.equal(seen.totals[0], '247');
    assert.equal(seen.totals[1], '244');
    assert.deepEqual(seen.months, ['2023-06 240', '2023-07 0', '2023-08 0', '2023-09 0', '2023-10 0', '2023-11 0', '2023-12 0',
      '2024-01 1', '2024-02 2', '2024-03 0', '2024-04 4']);
    assert.equal(seen.sundayNight, '1');
    // Thursdays 1, 8, 15 and 22 June at 10:00.
    assert.equal(seen.thursdayTen, '4');
    assert.equal(seen.hourCells, 168);
    assert.deepEqual(seen.emoji, ['🇪🇸 2', '👍🏽 2', '😀 1']);
    assert.deepEqual(seen.words.slice(0, 2), ['canción 3', 'hola 2']);
    // Luis answers after 20 minutes (1 February) and 90 minutes (8 April): the median is 55.
    assert.match(seen.reply, /^55\smin$/);
  });

  it('saves the figures as CSV through the host\'s save dialog and copies them as text', async () => {
    await click('.info-save');
    await until(() => document.querySelector('.info-export-status').dataset.status === 'saved', 'the CSV to be saved');
    const csv = fs.readFileSync(savePath, 'utf8').split('\r\n');
    assert.equal(csv[0], 'section,key,metric,value');
    assert.ok(csv.includes('sender,Ana,messages,4'));
    assert.ok(csv.includes('month,2024-04,messages,4'));
    // A real click: the clipboard takes text only from the user's own gesture.
    await app.driver.findElement({ css: '.info-copy' }).click();
    await until(() => document.querySelector('.info-export-status').dataset.status !== 'saved', 'the copy to end');
    assert.equal(await app.script(() => document.querySelector('.info-export-status').dataset.status), 'copied');
    // Pasted into a field of the page as the user would paste it into a message.
    await app.script(() => {
      const field = document.createElement('textarea');
      field.id = 'paste-here';
      document.body.append(field);
      field.focus();
    });
    await app.driver.actions().keyDown('\uE009').sendKeys('v').keyUp('\uE009').perform();
    await until(() => document.getElementById('paste-here').value !== '', 'the pasted text');
    const pasted = await app.script(() => {
      const field = document.getElementById('paste-here');
      field.remove();
      return field.value;
    });
    assert.match(pasted, /^Nosotros — Estadísticas\nMensajes: 247\n/);
  });

  it('jumps from a month bar to that month without a flash', async () => {
    await app.script(() => document.querySelector('.info-month[data-month="2024-04"] .info-bar-hit')
      .dispatchEvent(new MouseEvent('click', { bubbles: true })));
    await expectJumpTo('day-2024-04-07', false);
  });

  it('fits a narrow window with its four tabs in one row', async () => {
    const rect = await app.driver.manage().window().getRect();
    await app.driver.manage().window().setRect({ width: 360, height: 720 });
    try {
      await until(() => window.innerWidth <= 360, 'the narrow window');
      await openInfo();
      await showTab('insights');
      await until(() => document.querySelector('.info-sender') !== null, 'the insights');
      const fit = await app.script(() => {
        const tabs = [...document.querySelectorAll('.info-tab')];
        return { sheet: document.querySelector('.info-sheet').getBoundingClientRect().right <= window.innerWidth,
          tabs: tabs.every((tab) => tab.scrollWidth <= tab.clientWidth) };
      });
      await shot('desktop-info-narrow');
      assert.deepEqual(fit, { sheet: true, tabs: true });
    } finally {
      await click('.info-close');
      await until(() => document.querySelector('.info-sheet') === null, 'the sheet to close');
      await app.driver.manage().window().setRect(rect);
    }
  });

  it('closes with Escape and with a click outside the sheet', async () => {
    await openInfo();
    await app.driver.actions().sendKeys('\uE00C').perform();
    await until(() => document.querySelector('.info-sheet') === null, 'Escape to close the sheet');
    await openInfo();
    await app.script(() => document.querySelector('.info-overlay').click());
    await until(() => document.querySelector('.info-sheet') === null, 'a click outside to close the sheet');
  });
});

describe('chat info of the demo memory', () => {
  let demo;
  const demoFile = path.join(BIN_DIR, '..', 'demo', 'demo.kivora');
  const demoKey = fs.readFileSync(path.join(ROOT, 'demo', 'DEMO-MASTER-KEY.txt'), 'utf8').split('\n').find((l) => /^[0-9a-f]{64}$/i.test(l));

  before(async () => {
    demo = await launchApp({ masterKey: demoKey, env: { LANG: 'en_US.UTF-8', LANGUAGE: 'en_US', KIVORA_TEST_OPEN_FILE: demoFile } });
    await demo.until(() => document.querySelector('.kv-open') !== null, 'the home screen');
    await demo.script(() => document.querySelector('.kv-open').click());
    await demo.until(() => document.querySelector('.chat-header .hbtn.info') !== null, 'the demo chat');
  });

  after(async () => {
    await demo?.dispose();
  });

  it('shows per-sender and per-month figures that match a count of its chat document', async () => {
    const { messages } = JSON.parse(fs.readFileSync(path.join(ROOT, 'demo', 'memory', 'chat.json'), 'utf8'));
    const counted = messages.filter((m) => m.kind !== 'system');
    const tally = (key) => Object.entries(counted.reduce((acc, m) => ({ ...acc, [key(m)]: (acc[key(m)] ?? 0) + 1 }), {}));
    await demo.script(() => document.querySelector('.chat-header .hbtn.info').click());
    await demo.until(() => document.querySelector('.info-sheet') !== null, 'the sheet');
    await demo.script(() => document.querySelector('[data-tab="insights"]').click());
    await demo.until(() => document.querySelector('.info-sender') !== null, 'the insights');
    const seen = await demo.script(() => ({
      senders: [...document.querySelectorAll('.info-sender')].map((r) => [r.dataset.sender, Number(r.dataset.count)]),
      months: [...document.querySelectorAll('.info-month')].map((b) => [b.dataset.month, Number(b.dataset.count)]).filter(([, n]) => n > 0),
      hours: [...document.querySelectorAll('.info-hour')].reduce((sum, c) => sum + Number(c.dataset.count), 0),
      tabs: [...document.querySelectorAll('[data-tab]')].map((b) => b.textContent),
    }));
    const bySender = tally((m) => m.sender).sort(([, a], [, b]) => b - a);
    assert.deepEqual(seen.senders.map(([name, n]) => [name, n]).sort(), bySender.sort());
    assert.deepEqual(seen.months, tally((m) => m.ts.slice(0, 7)).sort());
    assert.equal(seen.hours, counted.length);
    assert.deepEqual(seen.tabs, ['Media', 'Links', 'Docs', 'Insights']);
  });
});
