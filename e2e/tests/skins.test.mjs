// Skins, palettes, carried themes and their scenes, and the own participant, in the real desktop app.
import assert from 'node:assert/strict';
import http from 'node:http';
import { after, describe, it } from 'node:test';
import { launchApp, packMemory } from '../lib/app.mjs';

const createdApps = [];
after(async () => {
  for (const app of createdApps) await app.dispose();
});

async function launch(options) {
  const app = await launchApp(options);
  createdApps.push(app);
  return app;
}

const MANIFEST = {
  title: 'Ana y Luis',
  displayName: 'Ana y Luis',
  meSender: 'Ana',
  participants: ['Ana', 'Luis'],
};

const CHAT = {
  messages: [
    { id: 0, ts: '2022-05-01T10:00:00', sender: 'Luis', kind: 'text', text: 'hola desde Luis' },
    { id: 1, ts: '2022-05-01T10:01:00', sender: 'Ana', kind: 'text', text: 'hola desde Ana' },
  ],
};

/** A carried theme "noche-estrellada" with a dark and a light palette and the given scene files. */
function themeFiles({ html, css }) {
  const theme = {
    id: 'noche-estrellada',
    label: 'Noche estrellada',
    hint: 'Luna sobre el mar',
    scene: { html: 'scene.html', css: 'scene.css' },
    palettes: [
      { id: 'azul', label: 'Azul', appearance: 'dark', doodleOpacity: 0, colors: { 'wa-bg': '#0b1026', 'wa-out': '#2f3f73', text: '#f0f0ff' } },
      { id: 'alba', label: 'Alba', appearance: 'light', doodleOpacity: 0.03, colors: { 'wa-bg': '#fdf0e6', 'wa-out': '#f7d9c4' } },
    ],
    defaultPalette: 'azul',
    metrics: { 'bubble-in-radius': 14 },
  };
  return {
    'themes/noche-estrellada/theme.json': JSON.stringify(theme),
    'themes/noche-estrellada/scene.html': html,
    'themes/noche-estrellada/scene.css': css,
  };
}

const CALM_SCENE = { html: '<div class="luna"></div>', css: '.luna{position:fixed;top:10px;right:10px;width:60px;height:60px;border-radius:50%;background:var(--wa-out)}' };

/** Polls a function in the page until it gives a truthy value. */
function until(app, fn, what, ...args) {
  return app.until(fn, what, ...args);
}

async function click(app, selector, what = selector) {
  await until(app, (s) => document.querySelector(s) !== null, what, selector);
  await app.script((s) => document.querySelector(s).click(), selector);
}

/** Clicks the first element of `selector` whose text is `label`. */
async function clickText(app, selector, label) {
  await until(app, (s, l) => [...document.querySelectorAll(s)].some((e) => e.textContent === l), `${selector} "${label}"`, selector, label);
  await app.script((s, l) => [...document.querySelectorAll(s)].find((e) => e.textContent === l).click(), selector, label);
}

async function showsChat(app, message) {
  await until(app, (m) => document.querySelector('.chat-header') !== null && document.body.textContent.includes(m), `the chat with "${message}"`, message);
}

/** What the stylesheet sees: the root's skin attribute and the inline properties a skin manages. */
function rootLook(app) {
  return app.script(() => {
    const root = document.documentElement;
    const prop = (name) => root.style.getPropertyValue(name);
    return {
      skin: root.getAttribute('data-skin'),
      bg: prop('--wa-bg'),
      out: prop('--wa-out'),
      radius: prop('--bubble-in-radius'),
      border: prop('--bubble-border'),
      opacity: prop('--doodle-opacity'),
    };
  });
}

function sceneFrame(app) {
  return app.script(() => {
    const chat = document.querySelector('.chat');
    const frame = chat.querySelector('iframe');
    return {
      chatClass: chat.className,
      firstChildIsFrame: chat.firstElementChild === frame && frame !== null,
      frame: frame && {
        className: frame.className,
        sandbox: frame.getAttribute('sandbox'),
        referrerpolicy: frame.getAttribute('referrerpolicy'),
        ariaHidden: frame.getAttribute('aria-hidden'),
        tabIndex: frame.tabIndex,
        srcdoc: frame.getAttribute('srcdoc'),
        // An opaque origin: the page cannot reach into the scene.
        reachable: (() => {
          try {
            return frame.contentDocument !== null;
          } catch {
            return false;
          }
        })(),
        pointerEvents: getComputedStyle(frame).pointerEvents,
      },
    };
  });
}

function sides(app) {
  return app.script(() => [...document.querySelectorAll('.row')].map((row) => `${row.className}:${/desde ([A-Za-z]+)/.exec(row.textContent)[1]}`));
}

const title = (app) => app.script(() => document.querySelector('.chat-header .name')?.textContent);

describe('skins in the desktop app', () => {
  it('draws a carried theme with its scene, switches skins, palettes and "me", and keeps them across a restart', async () => {
    const memoryPath = await packMemory({ manifest: { ...MANIFEST, skin: 'noche-estrellada' }, chat: CHAT, files: themeFiles(CALM_SCENE) });
    let app = await launch({ args: [memoryPath] });
    await showsChat(app, 'hola desde Luis');
    const dark = await app.script(() => matchMedia('(prefers-color-scheme: dark)').matches);
    const [systemPalette, otherPalette] = dark ? [['azul', '#0b1026'], ['Alba', '#fdf0e6']] : [['alba', '#fdf0e6'], ['Azul', '#0b1026']];

    await until(app, () => document.documentElement.getAttribute('data-skin') === 'noche-estrellada', 'the carried skin');
    let look = await rootLook(app);
    assert.equal(look.bg, systemPalette[1]);
    assert.equal(look.radius, '14px');
    assert.equal(look.border, '', 'a palette without a border colour leaves the stylesheet fallback');

    const scene = await sceneFrame(app);
    assert.equal(scene.chatClass, 'chat has-theme-scene');
    assert.ok(scene.firstChildIsFrame);
    const { srcdoc, ...attributes } = scene.frame;
    assert.deepEqual(attributes, {
      className: 'theme-scene', sandbox: '', referrerpolicy: 'no-referrer', ariaHidden: 'true', tabIndex: -1, reachable: false, pointerEvents: 'none',
    });
    assert.ok(srcdoc.includes(`--wa-bg:${systemPalette[1]};`));
    assert.ok(srcdoc.endsWith(`<style>${CALM_SCENE.css}</style><body>${CALM_SCENE.html}</body>`));

    // The sheet applies palette, skin and participant at once; Cancel keeps them.
    await clickText(app, '.chat-header button', '⚙');
    await click(app, `.palette-dot[title="${otherPalette[0]}"]`);
    await until(app, (bg) => document.documentElement.style.getPropertyValue('--wa-bg') === bg, 'the other palette', otherPalette[1]);
    assert.ok((await sceneFrame(app)).frame.srcdoc.includes(`--wa-bg:${otherPalette[1]};`), 'the scene is recoloured');

    await clickText(app, '.skin-option .skin-label', 'KivoraChat');
    await until(app, () => document.documentElement.getAttribute('data-skin') === 'kivorachat', 'the kivorachat skin');
    assert.equal((await sceneFrame(app)).chatClass, 'chat', 'a built-in skin has no scene');
    await click(app, '.palette-dot[title="Tinta"]');
    await until(app, () => document.documentElement.style.getPropertyValue('--wa-bg') === '#1f1e1a', 'the Tinta palette');
    look = await rootLook(app);
    assert.deepEqual(look, { skin: 'kivorachat', bg: '#1f1e1a', out: '#3b3833', radius: '18px', border: '#443f39', opacity: '0' });

    assert.equal(await title(app), 'Luis');
    assert.deepEqual(await sides(app), ['row in:Luis', 'row out:Ana']);
    await clickText(app, '.field .skin-option .skin-label', 'Luis');
    await until(app, () => document.querySelector('.chat-header .name')?.textContent === 'Ana', 'the title after choosing Luis');
    assert.deepEqual(await sides(app), ['row out:Luis', 'row in:Ana']);
    await click(app, '.sheet-actions .btn-secondary');
    await until(app, () => document.querySelector('.sheet') === null, 'the sheet to close');
    assert.equal((await rootLook(app)).skin, 'kivorachat');

    const stored = await app.script(() => JSON.parse(localStorage.getItem('kivorachat.viewer-settings.v1')));
    const ids = Object.keys(stored);
    assert.equal(ids.length, 1);
    assert.deepEqual(stored[ids[0]], { palette: 'tinta', skin: 'kivorachat', meSender: 'Luis' });

    app = await app.restart({ args: [] });
    createdApps.push(app);
    await until(app, () => document.querySelectorAll('.kivora-home li').length === 1, 'the stored library');
    assert.equal((await rootLook(app)).skin, 'classic', 'the library screen uses the default skin');
    await click(app, '.kivora-home li button');
    await showsChat(app, 'hola desde Luis');
    await until(app, () => document.documentElement.getAttribute('data-skin') === 'kivorachat', 'the saved skin');
    assert.deepEqual(await rootLook(app), look);
    assert.equal(await title(app), 'Ana');
    assert.deepEqual(await sides(app), ['row out:Luis', 'row in:Ana']);
    await app.close();
  });

  it('reads the legacy "classic-dark" manifest skin as classic in its dark palette', async () => {
    const memoryPath = await packMemory({ manifest: { ...MANIFEST, skin: 'classic-dark' }, chat: CHAT });
    const app = await launch({ args: [memoryPath] });
    await showsChat(app, 'hola desde Luis');
    await until(app, () => document.documentElement.style.getPropertyValue('--wa-bg') !== '', 'the skin');
    assert.deepEqual(await rootLook(app), { skin: 'classic', bg: '#0b141a', out: '#005c4b', radius: '', border: '', opacity: '0.05' });
    assert.equal(await app.script(() => document.querySelector('.chat iframe')), null);
    await clickText(app, '.chat-header button', '⚙');
    assert.equal(await app.script(() => document.querySelector('.palette-dot.active')?.title), 'Oscuro');
    await app.close();
  });
});

describe('a hostile scene', () => {
  it('runs no script and fetches nothing, even when its stylesheet closes its own element', async () => {
    const requests = [];
    const server = http.createServer((request, response) => {
      requests.push(request.url);
      response.end('');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const base = `http://127.0.0.1:${server.address().port}`;
    try {
      const css = `body{background:url(${base}/css-background)} @import url(${base}/css-import); @font-face{font-family:f;src:url(${base}/css-font)}`
        + `</style><script>fetch('${base}/script-in-css');parent.document.title='owned'</script><img src="${base}/image-after-style"><style>`;
      const html = `<script>new Image().src='${base}/script-in-html';top.location='${base}/top'</script>`
        + `<img src="${base}/image"><link rel="stylesheet" href="${base}/stylesheet"><iframe src="${base}/frame"></iframe>`
        + `<meta http-equiv="refresh" content="0;url=${base}/refresh"><object data="${base}/object"></object>`
        + `<video src="${base}/video" autoplay></video><link rel="prefetch" href="${base}/prefetch"><form action="${base}/form"><button autofocus>x</button></form>`;
      const memoryPath = await packMemory({ manifest: { ...MANIFEST, skin: 'noche-estrellada' }, chat: CHAT, files: themeFiles({ html, css }) });
      const app = await launch({ args: [memoryPath] });
      await showsChat(app, 'hola desde Luis');
      const pageTitle = await app.script(() => document.title);
      const scene = await sceneFrame(app);
      assert.equal(scene.frame.sandbox, '');
      assert.ok(scene.frame.srcdoc.includes(css) && scene.frame.srcdoc.includes(html), 'the scene texts go in verbatim');
      await new Promise((resolve) => setTimeout(resolve, 3000));
      assert.deepEqual(requests, []);
      assert.equal(await app.script(() => document.title), pageTitle);
      assert.ok(await app.script(() => location.href.startsWith('app://')), 'the page stayed where it was');
      await app.close();
    } finally {
      server.close();
    }
  });
});

describe('application icon', () => {
  it('lies beside the page as SVG, PNG renderings and an ICO', async () => {
    const app = await launch({});
    const files = await app.asyncScript(async () => {
      const shown = [];
      for (const name of ['icon.svg', 'favicon-32.png', 'apple-touch-icon.png', 'icon-192.png', 'icon-512.png', 'favicon.ico']) {
        const response = await fetch(new URL(name, location.href));
        const bytes = new Uint8Array(await response.arrayBuffer());
        let size = null;
        if (name.endsWith('.png')) {
          const image = new Image();
          image.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
          await image.decode();
          size = `${image.naturalWidth}x${image.naturalHeight}`;
        }
        // An ICO directory: reserved 0, type 1, then the number of images.
        const icoImages = name.endsWith('.ico') && bytes[0] === 0 && bytes[2] === 1 ? bytes[4] : null;
        shown.push({ name, status: response.status, size, icoImages, svg: name.endsWith('.svg') ? new TextDecoder().decode(bytes).includes('viewBox="0 0 512 512"') : null });
      }
      return shown;
    });
    assert.deepEqual(files, [
      { name: 'icon.svg', status: 200, size: null, icoImages: null, svg: true },
      { name: 'favicon-32.png', status: 200, size: '32x32', icoImages: null, svg: null },
      { name: 'apple-touch-icon.png', status: 200, size: '180x180', icoImages: null, svg: null },
      { name: 'icon-192.png', status: 200, size: '192x192', icoImages: null, svg: null },
      { name: 'icon-512.png', status: 200, size: '512x512', icoImages: null, svg: null },
      { name: 'favicon.ico', status: 200, size: null, icoImages: 7, svg: null },
    ]);
    await app.close();
  });
});
