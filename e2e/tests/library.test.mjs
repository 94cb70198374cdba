// The library home in the real desktop app: first-start language, import, restart, reopen,
// removal, a damaged file and a file named on the command line.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, describe, it } from 'node:test';
import { launchApp, packMemory, tempDir } from '../lib/app.mjs';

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
  title: 'Nosotros',
  displayName: 'Luis',
  meSender: 'Ana',
  participants: ['Ana', 'Luis'],
  dateRange: { from: '2021-03-04T10:00:00', to: '2023-01-02T08:30:00' },
};

function chat(text) {
  return {
    messages: [
      { id: 0, ts: '2021-03-04T10:00:00', sender: 'Luis', kind: 'text', text },
      { id: 1, ts: '2023-01-02T08:30:00', sender: 'Ana', kind: 'text', text: 'hasta pronto' },
    ],
  };
}

function fixture(manifest = MANIFEST, text = 'hola desde el archivo') {
  return packMemory({ manifest, chat: chat(text) });
}

/** Polls a function in the page until it gives a truthy value. */
function until(app, fn, what, ...args) {
  return app.until(fn, what, ...args);
}

const text = (selector) => document.querySelector(selector)?.textContent ?? null;

function homeEntries(app) {
  return app.script(() =>
    [...document.querySelectorAll('.kivora-home li')].map((li) => ({
      title: li.querySelector('button b')?.textContent,
      range: li.querySelector('button span')?.textContent ?? null,
      active: li.querySelector('button').classList.contains('active'),
    })),
  );
}

async function click(app, selector) {
  await until(app, (s) => document.querySelector(s) !== null && !document.querySelector(s).disabled, selector, selector);
  await app.script((s) => document.querySelector(s).click(), selector);
}

function libraryDir(app) {
  return path.join(app.dataDir, 'kivoras');
}

function readIndex(app) {
  return JSON.parse(fs.readFileSync(path.join(libraryDir(app), 'index.json'), 'utf8'));
}

async function showsChat(app, message) {
  await until(app, (m) => document.querySelector('.chat-header') !== null && document.body.textContent.includes(m), `the chat with "${message}"`, message);
}

async function goBack(app) {
  await click(app, '.chat-header .back');
  await until(app, () => document.querySelector('.kivora-home') !== null, 'the home screen');
}

describe('first start language', () => {
  for (const [lang, expected] of [
    ['en_US.UTF-8', { open: 'Open a memory', locale: 'en' }],
    ['es_CL.UTF-8', { open: 'Abrir un kivora', locale: 'es' }],
    ['fr_FR.UTF-8', { open: 'Abrir un kivora', locale: 'es' }],
  ]) {
    it(`follows the browser language ${lang} and stores it`, async () => {
      const app = await launch({ env: { LANG: lang, LANGUAGE: lang.slice(0, 5) } });
      await until(app, () => document.querySelector('.kv-open') !== null, 'the home screen');
      // The web view takes its language from the process locale, which must be installed.
      assert.equal(await app.script(() => navigator.language), lang.slice(0, 5).replace('_', '-'));
      assert.equal(await app.script(text, '.kv-open'), expected.open);
      assert.equal(await app.script(() => localStorage.getItem('kivorachat.locale.v1')), expected.locale);
      assert.notEqual(await app.script(text, '.kv-empty'), null);
      await app.close();
    });
  }

  it('keeps a chosen language across restarts whatever the browser language', async () => {
    let app = await launch({ env: { LANG: 'en_US.UTF-8', LANGUAGE: 'en_US' } });
    await until(app, () => document.querySelector('.locale-switch') !== null, 'the switch');
    await app.script(() => [...document.querySelectorAll('.locale-switch button')].find((b) => b.textContent === 'Español').click());
    await until(app, () => document.querySelector('.kv-open')?.textContent === 'Abrir un kivora', 'Spanish texts');
    app = await app.restart();
    createdApps.push(app);
    await until(app, () => document.querySelector('.kv-open') !== null, 'the home screen');
    assert.equal(await app.script(text, '.kv-open'), 'Abrir un kivora');
    await app.close();
  });
});

describe('library', () => {
  it('imports, survives a restart, reopens and removes only after a yes', async () => {
    const memoryPath = await fixture();
    const bytes = fs.readFileSync(memoryPath);
    let app = await launch({ env: { LANG: 'es_ES.UTF-8', KIVORA_TEST_OPEN_FILE: memoryPath, KIVORA_TEST_ASK: 'no' } });
    await click(app, '.kv-open');
    await showsChat(app, 'hola desde el archivo');

    const index = readIndex(app);
    assert.equal(index.length, 1);
    const [entry] = index;
    assert.deepEqual(Object.keys(entry), ['id', 'title', 'dateRange', 'file', 'addedAt']);
    assert.match(entry.id, /^[0-9a-f]{16}$/);
    assert.equal(entry.title, 'Nosotros');
    assert.deepEqual(entry.dateRange, MANIFEST.dateRange);
    assert.equal(entry.file, `kivoras/${entry.id}.kivora`);
    assert.match(entry.addedAt, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    assert.ok(Math.abs(Date.parse(entry.addedAt) - Date.now()) < 120000);
    assert.ok(fs.readFileSync(path.join(app.dataDir, entry.file)).equals(bytes));
    assert.deepEqual(fs.readdirSync(libraryDir(app)).sort(), [`${entry.id}.kivora`, 'index.json'].sort());

    await goBack(app);
    assert.deepEqual(await homeEntries(app), [{ title: 'Nosotros', range: '2021-03-04 – 2023-01-02', active: false }]);

    app = await app.restart();
    createdApps.push(app);
    await until(app, () => document.querySelectorAll('.kivora-home li').length === 1, 'the stored library');
    assert.deepEqual(await homeEntries(app), [{ title: 'Nosotros', range: '2021-03-04 – 2023-01-02', active: false }]);

    await click(app, '.kivora-home li button');
    await showsChat(app, 'hola desde el archivo');
    await goBack(app);

    await click(app, '.kivora-home li .remove');
    // The answer "no" leaves the entry, its copy and the index as they were.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.equal((await homeEntries(app)).length, 1);
    assert.deepEqual(readIndex(app), index);
    assert.ok(fs.existsSync(path.join(app.dataDir, entry.file)));

    app = await app.restart({ env: { LANG: 'es_ES.UTF-8', KIVORA_TEST_ASK: 'yes' } });
    createdApps.push(app);
    await until(app, () => document.querySelectorAll('.kivora-home li').length === 1, 'the stored library');
    await click(app, '.kivora-home li .remove');
    await until(app, () => document.querySelector('.kv-empty') !== null, 'the empty library');
    assert.deepEqual(readIndex(app), []);
    assert.equal(fs.existsSync(path.join(app.dataDir, entry.file)), false);
    await app.close();
  });

  it('shows the host text for a damaged file and stores nothing', async () => {
    const good = fs.readFileSync(await fixture());
    const damaged = Buffer.from(good);
    damaged[damaged.length - 5] ^= 0xff;
    const damagedPath = path.join(tempDir('kivora-damaged-'), 'roto.kivora');
    fs.writeFileSync(damagedPath, damaged);
    const app = await launch({ env: { KIVORA_TEST_OPEN_FILE: damagedPath } });
    const refused = await app.invoke('open_kivora_path', { path: damagedPath });
    assert.equal(refused.ok, false);
    assert.equal(typeof refused.error, 'string');

    await click(app, '.kv-open');
    await until(app, () => document.querySelector('.kivora-home .error') !== null, 'the error line');
    assert.equal(await app.script(text, '.kivora-home .error'), refused.error);
    assert.equal(await app.script(() => document.querySelector('.kv-open').disabled), false);
    const stored = fs.existsSync(libraryDir(app)) ? fs.readdirSync(libraryDir(app)) : [];
    assert.deepEqual(stored, []);
    await app.close();
  });

  it('opens a file named on the command line at start', async () => {
    const memoryPath = await fixture({ ...MANIFEST, title: 'Desde la terminal' }, 'abierto al arrancar');
    const app = await launch({ args: [memoryPath] });
    await showsChat(app, 'abierto al arrancar');
    const [entry] = readIndex(app);
    assert.equal(entry.title, 'Desde la terminal');
    assert.ok(fs.readFileSync(path.join(app.dataDir, entry.file)).equals(fs.readFileSync(memoryPath)));
    await goBack(app);
    assert.deepEqual((await homeEntries(app)).map((shown) => shown.title), ['Desde la terminal']);
    await app.close();
  });
});
