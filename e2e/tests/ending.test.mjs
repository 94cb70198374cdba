// How the desktop app ends: a closed window or an end signal (SIGTERM, SIGHUP, SIGINT) goes through the
// app's clean end (exit status 0, decrypted documents removed), a change made just before is kept, and a
// crash loses nothing that was already stored while the next start clears what the crash left behind.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchApp, packMemory, waitFor } from '../lib/app.mjs';

const MANIFEST = { title: 'Nosotros', displayName: 'Luis', meSender: 'Ana', participants: ['Ana', 'Luis'] };
const CHAT = {
  messages: [
    { id: 1, ts: '2022-05-01T10:00:00', sender: 'Luis', kind: 'text', text: 'te mando el menú' },
    {
      id: 2,
      ts: '2022-05-01T10:01:00',
      sender: 'Luis',
      kind: 'media',
      attachment: { fileName: 'menu.pdf', mediaKey: null, kind: 'document', omitted: false },
    },
  ],
};
const PDF = '%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n';

let memory;
const apps = [];
before(async () => {
  memory = await packMemory({ manifest: MANIFEST, chat: CHAT, media: { 'menu.pdf': PDF } });
});
// Newest first: a restarted app shares its HOME with the runs before it.
after(async () => {
  for (const app of apps.reverse()) await app.dispose();
});

async function launch(options) {
  const app = await launchApp({ env: { LANG: 'en_US.UTF-8', LANGUAGE: 'en_US', KIVORA_TEST_OPEN_FILE: memory }, ...options });
  apps.push(app);
  return app;
}

async function restart(app, by) {
  const next = await app.restart({}, { by });
  apps.push(next);
  return next;
}

const until = (app, fn, what) => app.until(fn, what);

// Opens the memory from the library screen; the first time through the open button.
async function openChat(app) {
  await until(app, () => document.querySelector('.kv-open') !== null, 'the home screen');
  await app.script(() => (document.querySelector('li button:not(.remove)') ?? document.querySelector('.kv-open')).click());
  await until(app, () => document.querySelector('#m2 a.file-chip') !== null, 'the chat');
}

// Changes made in one go, each stored by the handler that makes it: the language, then the chat's skin.
async function makeChanges(app) {
  await app.script(() => [...document.querySelectorAll('.locale-switch button')].find((b) => b.textContent === 'Español').click());
  await openChat(app);
  await app.script(() => document.querySelector('.hbtn[aria-label="Personalizar"]').click());
  await until(app, () => document.querySelector('.skin-option:not(.active)') !== null, 'the skins');
  await app.script(() => document.querySelector('.skin-option:not(.active)').click());
  const skin = await app.script(() => document.documentElement.dataset.skin);
  // The skin is kept as it is clicked; leaving the sheet changes nothing more.
  await app.script(() => document.querySelector('.sheet .btn-secondary').click());
  await until(app, () => document.querySelector('.sheet') === null, 'the sheet to close');
  return skin;
}

async function assertKept(app, skin) {
  await until(app, () => document.querySelector('.kv-open') !== null, 'the home screen');
  assert.equal(await app.script(() => document.querySelector('.kv-open').textContent), 'Abrir un kivora');
  // The home screen shows its button before the library's index has been read: wait for the entry, which a lost
  // index never brings.
  await until(app, () => document.querySelectorAll('li button:not(.remove)').length === 1, 'the kept memory in the library');
  await openChat(app);
  assert.equal(await app.script(() => document.documentElement.dataset.skin), skin);
}

function documentFolders(app) {
  const runtime = path.join(app.home, 'runtime');
  return fs.readdirSync(runtime).filter((name) => name.startsWith('kivorachat-documents-')).map((name) => path.join(runtime, name));
}

// Opens the document, so that a decrypted copy exists in the app's private folder.
async function openDocument(app) {
  await app.driver.executeScript('document.querySelector("#m2 a.file-chip").scrollIntoView()');
  const link = await app.driver.findElement({ css: '#m2 a.file-chip' });
  await link.click();
  return waitFor(() => documentFolders(app).find((folder) => fs.existsSync(path.join(folder, 'menu.pdf'))), 'the private copy');
}

describe('a clean end', () => {
  it('keeps changes made right before the window is closed', async () => {
    const app = await launch();
    await until(app, () => document.querySelector('.locale-switch') !== null, 'the language switch');
    const skin = await makeChanges(app);
    // close() sends the window manager's close message at once and checks the exit status.
    const next = await restart(app, 'window');
    assert.equal(app.endedBy, 'window');
    await assertKept(next, skin);
    await next.close();
  });

  for (const signal of ['SIGTERM', 'SIGHUP', 'SIGINT']) {
    it(`ends on ${signal} like a closed window, removing the decrypted documents`, async () => {
      const app = await launch();
      await until(app, () => document.querySelector('.locale-switch') !== null, 'the language switch');
      const skin = await makeChanges(app);
      const folder = await openDocument(app);
      const next = await restart(app, signal);
      assert.equal(app.exitStatus, 0);
      assert.equal(fs.existsSync(folder), false);
      await assertKept(next, skin);
      await next.close();
    });
  }
});

describe('a crash', () => {
  it('keeps what was stored a second before, and the next start removes the documents it left', async () => {
    const app = await launch();
    await until(app, () => document.querySelector('.locale-switch') !== null, 'the language switch');
    const skin = await makeChanges(app);
    const folder = await openDocument(app);
    // The case under test: the app dies a second after the change, with no clean end at all.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await app.kill();
    assert.equal(app.exitStatus, 128 + 9);
    assert.equal(fs.existsSync(path.join(folder, 'menu.pdf')), true);

    const next = await launchApp({ ...app.options, home: app.home });
    apps.push(next);
    await until(next, () => document.querySelector('.kv-open') !== null, 'the home screen');
    assert.equal(fs.existsSync(folder), false);
    assert.equal(documentFolders(next).length, 1);
    await assertKept(next, skin);
    await next.close();
  });
});
