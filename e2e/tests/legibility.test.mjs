// Legibility in the real desktop web view: axe-core over the library home and every chat screen in
// every built-in palette and in the demo's carried theme, sender names in a group chat, the scene
// following the palette, and a voice note built after the chat is reopened at 800 × 600.
// Screenshots of each palette go to KIVORA_ARTIFACTS_DIR (default build/e2e-artifacts/palettes).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { PNG } from 'pngjs';
import { png, WEBP, wav } from '../lib/media.mjs';
import { launchApp, packMemory, ROOT } from '../lib/app.mjs';

const require = createRequire(import.meta.url);
const AXE_SOURCE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const ARTIFACTS = path.resolve(process.env.KIVORA_ARTIFACTS_DIR ?? path.join(ROOT, 'build', 'e2e-artifacts', 'palettes'));
const DEMO_THEME = path.join(ROOT, 'demo', 'memory', 'themes', 'atardecer');

const att = (fileName, kind, omitted = false) => ({ fileName, mediaKey: null, kind, omitted });

function conversation() {
  const messages = [
    { id: 1, ts: '2021-03-02T09:00:00', sender: null, kind: 'system', text: 'Ana creó el grupo "Sábado"' },
    { id: 2, ts: '2021-03-02T09:01:00', sender: 'Ana', kind: 'text', text: 'hola a todos' },
    { id: 3, ts: '2021-03-02T09:02:00', sender: 'Ana', kind: 'text', text: '¿quedamos?' },
    { id: 4, ts: '2021-03-02T09:03:00', sender: 'Luis', kind: 'text', text: 'mira https://example.org/planes/sabado/con-todos-los-detalles?hora=10&sitio=parque-grande&lista=larga' },
    { id: 5, ts: '2021-03-02T09:04:00', sender: 'Luis', kind: 'media', attachment: att('foto.png', 'image'), text: 'el sitio' },
    { id: 6, ts: '2021-03-02T09:05:00', sender: 'Marta', kind: 'text', text: 'me apunto', edited: true },
    { id: 7, ts: '2021-03-02T09:06:00', sender: 'Marta', kind: 'media', attachment: att('pegatina.webp', 'sticker') },
    { id: 8, ts: '2021-03-02T09:07:00', sender: 'Luis', kind: 'media', attachment: att('perdida.jpg', 'image') },
    { id: 9, ts: '2021-03-02T09:08:00', sender: 'Luis', kind: 'media', attachment: att('video.mp4', 'video', true) },
    { id: 10, ts: '2021-03-02T09:09:00', sender: 'Ana', kind: 'media', attachment: att('plan del sábado.pdf', 'document') },
  ];
  // Enough filler that the voice note sits below the first screen at 800 × 600.
  let id = 100;
  for (let k = 0; k < 24; k++) {
    messages.push({ id: id++, ts: `2021-03-03T1${k % 10}:${String(k).padStart(2, '0')}:00`, sender: ['Ana', 'Yo', 'Luis'][k % 3], kind: 'text', text: `mensaje ${k} del plan` });
  }
  // A voice note the engine cannot play shows its name and a link to save it instead.
  messages.push({ id: 499, ts: '2021-04-10T19:59:00', sender: 'Luis', kind: 'media', attachment: att('rota.opus', 'audio') });
  messages.push({ id: 500, ts: '2021-04-10T20:00:00', sender: 'Marta', kind: 'media', attachment: att('nota.wav', 'audio') });
  messages.push({ id: 501, ts: '2022-01-14T10:00:00', sender: 'Yo', kind: 'text', text: 'feliz año' });
  return { messages };
}

const MANIFEST = {
  title: 'Sábado', displayName: 'Sábado', meSender: 'Yo', participants: ['Yo', 'Ana', 'Luis', 'Marta'],
  dateRange: { from: '2021-03-02', to: '2022-01-14' },
};

/** The demo's carried theme, as the demo memory carries it. */
function demoThemeFiles() {
  const files = {};
  for (const name of fs.readdirSync(DEMO_THEME)) files[`themes/atardecer/${name}`] = fs.readFileSync(path.join(DEMO_THEME, name));
  return files;
}

const PALETTES = [
  ['Clásico', ['Claro', 'Arena', 'Cielo', 'Menta', 'Oscuro', 'Carbón']],
  ['KivoraChat', ['Crema', 'Noche', 'Amanecer', 'Salvia', 'Arena', 'Tinta', 'Bruma', 'Oro viejo']],
  ['Atardecer', ['Día', 'Noche']],
];

let app;

before(async () => {
  const memory = await packMemory({
    manifest: MANIFEST,
    chat: conversation(),
    media: { 'foto.png': png(320, 200, [217, 168, 108]), 'pegatina.webp': WEBP, 'nota.wav': wav(3), 'rota.opus': Buffer.from('not a voice note'),
      'plan del sábado.pdf': Buffer.from('%PDF-1.4\n%%EOF\n') },
    files: demoThemeFiles(),
  });
  app = await launchApp({ env: { LANG: 'es_ES.UTF-8', LANGUAGE: 'es_ES', KIVORA_TEST_OPEN_FILE: memory } });
  await until(() => document.querySelector('.kv-open') !== null, 'the home screen');
});

after(async () => {
  await app?.dispose();
});

function until(fn, what, ...args) {
  return app.until(fn, what, ...args);
}

async function click(selector) {
  await until((s) => document.querySelector(s) !== null, selector, selector);
  await app.script((s) => document.querySelector(s).click(), selector);
}

/** Clicks the first element of `selector` whose text is `label`. */
async function clickText(selector, label) {
  await until((s, l) => [...document.querySelectorAll(s)].some((e) => e.textContent === l), `${selector} "${label}"`, selector, label);
  await app.script((s, l) => [...document.querySelectorAll(s)].find((e) => e.textContent === l).click(), selector, label);
}

/** Serious and critical axe-core findings on the page as it is now, one line per element. */
async function axeFindings() {
  await app.script((source) => {
    if (!window.axe) (0, eval)(source);
  }, AXE_SOURCE);
  const found = await app.asyncScript(async () => {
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
  assert.ok(Array.isArray(found), `axe ran: ${JSON.stringify(found)}`);
  return found;
}

async function screenshot() {
  return PNG.sync.read(Buffer.from(await app.driver.takeScreenshot(), 'base64'));
}

async function keepShot(name) {
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  fs.writeFileSync(path.join(ARTIFACTS, `webkit-${name}.png`), Buffer.from(await app.driver.takeScreenshot(), 'base64'));
}

const slug = (text) => text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase().replace(/\s+/g, '-');

describe('the library home', () => {
  it('has no serious finding empty and with an entry, and its date line has no leading separator', async () => {
    assert.deepEqual(await axeFindings(), []);
    await keepShot('home-empty');
    await click('.kv-open');
    await until(() => document.querySelector('#m501') !== null, 'the chat');
    await click('.hbtn.back');
    await until(() => document.querySelector('.kv-list button span') !== null, 'the entry');
    assert.equal(await app.script(() => document.querySelector('.kv-list button span').textContent), '2021-03-02 – 2022-01-14');
    assert.deepEqual(await axeFindings(), []);
    await keepShot('home-entries');
  });
});

describe('a chat reopened from the library at 800 × 600', () => {
  it('builds the voice note\'s controls when it is scrolled into view', async () => {
    await app.driver.manage().window().setRect({ width: 800, height: 600 });
    await until(() => innerWidth === 800, 'the window at 800 px');
    await click('.kv-list button');
    await until(() => document.querySelector('#m501') !== null, 'the chat again');
    await app.reveal('#m500');
    await until(() => document.querySelector('#m500 .audio-btn') !== null, 'the voice note controls');
    await until(() => document.querySelector('#m500 .audio-time')?.textContent === '0:03', 'the note length');
  });
});

describe('the contrast measurement', () => {
  it('reports a text that does not stand out from its background', async () => {
    await app.script(() => { document.querySelector('.chat-body').scrollTop = 0; });
    await until(() => document.getElementById('m1').getBoundingClientRect().height > 0, 'the first notice drawn');
    await app.script(() => {
      const faint = document.createElement('style');
      faint.id = 'faint-notice';
      faint.textContent = '.system > span { color: #f0e8c0 !important; }';
      document.head.append(faint);
    });
    const findings = await axeFindings();
    await app.script(() => document.getElementById('faint-notice').remove());
    assert.ok(findings.some((line) => line.startsWith('color-contrast (serious) #m1')), findings.join('\n'));
  });
});

describe('a group chat', () => {
  it('names the sender at the start of each incoming run', async () => {
    const named = await app.script(() => [...document.querySelectorAll('.row')].map((row) => row.querySelector('.sender-name')?.textContent ?? '-').slice(0, 8));
    assert.deepEqual(named, ['Ana', '-', 'Luis', '-', 'Marta', '-', 'Luis', '-']);
    const colour = await app.script(() => getComputedStyle(document.querySelector('#m4 .sender-name')).color);
    assert.equal(await app.script(() => getComputedStyle(document.querySelector('#m8 .sender-name')).color), colour);
  });
});

describe('every palette in the desktop web view', () => {
  before(async () => {
    await app.driver.manage().window().setRect({ width: 1100, height: 820 });
    await until(() => innerWidth === 1100, 'the window at 1100 px');
  });

  for (const [skin, palettes] of PALETTES) {
    for (const palette of palettes) {
      it(`${skin} / ${palette}: axe-core finds nothing serious on any screen`, async () => {
        const findings = [];
        const check = async (screen) => {
          for (const line of await axeFindings()) findings.push(`${screen}: ${line}`);
        };
        await app.script(() => { document.querySelector('.chat-body').scrollTop = 0; });
        await clickText('.chat-header button', '⚙');
        await clickText('.skin-option .skin-label', skin);
        await click(`.palette-dot[title="${palette}"]`);
        await until((p) => document.querySelector('.palette-dot.active')?.title === p, 'the chosen palette', palette);
        await check('customisation sheet');
        await keepShot(`${slug(skin)}-${slug(palette)}-sheet`);
        await click('.sheet-actions .btn-secondary');
        await check('chat top');
        await keepShot(`${slug(skin)}-${slug(palette)}-chat`);
        await app.reveal('#m500');
        await until(() => document.querySelector('#m500 .audio-btn') !== null, 'the voice note controls');
        await until(() => document.querySelector('#m499 .media-save') !== null, 'the unplayable note\'s save link');
        await check('chat media');
        await clickText('.chat-header button', '🔍');
        await until(() => document.querySelector('.searchbar input') !== null, 'the search field');
        await app.driver.findElement({ css: '.searchbar input' }).sendKeys('apunto');
        await until(() => document.querySelector('.search-count')?.textContent === '1/1', 'one hit');
        await check('search hit');
        await click('.search-close');
        await clickText('.chat-header button', '📅');
        await until(() => document.querySelector('.sheet.datenav') !== null, 'the month sheet');
        await check('month sheet');
        await click('.datenav-month');
        await app.reveal('img.photo');
        await until(() => document.querySelector('img.photo')?.complete, 'the photo');
        await click('img.photo');
        await until(() => document.querySelector('.lightbox') !== null, 'the lightbox');
        await check('lightbox');
        await click('.lightbox-close');
        assert.deepEqual(findings, []);
      });
    }
  }

  it('draws the demo scene by the palette\'s appearance, not the system\'s', async () => {
    /** The scene's colour at the chat column's left edge, below the header, as the screen shows it. */
    const sceneLuminance = async () => {
      const at = await app.script(() => {
        const body = document.querySelector('.chat-body').getBoundingClientRect();
        return { x: Math.round(body.left + 4), y: Math.round(body.top + 40), ratio: devicePixelRatio };
      });
      const image = await screenshot();
      const i = (Math.round(at.y * at.ratio) * image.width + Math.round(at.x * at.ratio)) * 4;
      const [r, g, b] = image.data.slice(i, i + 3);
      return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
    };
    const choose = async (palette) => {
      await clickText('.chat-header button', '⚙');
      await clickText('.skin-option .skin-label', 'Atardecer');
      await click(`.palette-dot[title="${palette}"]`);
      await click('.sheet-actions .btn-secondary');
      await until((dark) => document.querySelector('iframe.theme-scene')?.style.colorScheme === (dark ? 'dark' : 'light'), 'the scene frame', palette === 'Noche');
      await app.script(() => { document.querySelector('.chat-body').scrollTop = 0; });
    };
    await choose('Día');
    await waitForLuminance(sceneLuminance, (l) => l > 0.5, 'a bright daytime scene');
    await keepShot('atardecer-dia-scene');
    await choose('Noche');
    await waitForLuminance(sceneLuminance, (l) => l < 0.2, 'a dark dusk scene');
    await keepShot('atardecer-noche-scene');
  });
});

async function waitForLuminance(measure, good, what) {
  let last;
  for (let tries = 0; tries < 50; tries++) {
    last = await measure();
    if (good(last)) return;
    await app.script(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
  assert.fail(`expected ${what}, the scene's luminance is ${last}`);
}
