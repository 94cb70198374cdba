// The memory book in the real desktop app: the chat info's book sheet, and the page's book maker's commands
// that make the PDF off the interface thread, report its pages, save it through the host's save dialog and open
// it with the default viewer; the saved book is read back with poppler's tools.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { png, WEBP } from '../lib/media.mjs';
import { launchApp, packMemory, tempDir, waitFor } from '../lib/app.mjs';

const att = (fileName, kind) => ({ fileName, mediaKey: null, kind, omitted: false });
const pad = (n) => String(n).padStart(2, '0');

function conversation() {
  const messages = [{ id: 0, ts: '2023-05-02T09:00:00', sender: 'Ana', kind: 'text', text: 'Primera página de nuestro libro' }];
  for (let i = 1; i <= 60; i++) {
    messages.push({ id: i, ts: `2023-05-${pad(2 + Math.floor(i / 6))}T${pad(8 + (i % 12))}:00:00`, sender: i % 2 ? 'Luis' : 'Ana', kind: 'text', text: `Mensaje ${i} de mayo, שלום, こんにちは 😀` });
  }
  messages.push(
    { id: 100, ts: '2023-06-01T10:00:00', sender: 'Luis', kind: 'media', attachment: att('foto.png', 'image'), text: 'La playa' },
    { id: 101, ts: '2023-06-01T10:01:00', sender: 'Ana', kind: 'media', attachment: att('pegatina.webp', 'sticker') },
    { id: 102, ts: '2023-06-30T22:00:00', sender: 'Ana', kind: 'text', text: 'Última línea del libro' },
  );
  return { messages };
}

const DARK = { 'wa-in': '#202c33', 'wa-out': '#005c4b', text: '#e9edef', 'wa-meta': '#8696a0', 'date-bg': '#182229', 'date-text': '#8696a0' };

let app;
let savePath;
let memoryId;

/** Runs the book maker's commands in the page as hostBookMaker does: start, poll the pages, then save or cancel. */
function makeBook(request, save) {
  return app.asyncScript(async (req, doSave) => {
    const call = (cmd, args) => window.kivoraHost.invoke(cmd, args);
    const { job } = await call('book_start', { request: req });
    const pages = [];
    let progress;
    do {
      await new Promise((resolve) => setTimeout(resolve, 50));
      progress = await call('book_progress', { job });
      pages.push(progress.pagesDone);
    } while (!progress.done);
    if (progress.error) return { error: progress.error };
    if (!doSave) {
      await call('book_cancel', { job });
      return { pages, total: progress.pagesTotal };
    }
    return { pages, total: progress.pagesTotal, saved: await call('book_save', { job }) };
  }, request, save);
}

const pdftext = (file, first, last) =>
  execFileSync('pdftotext', ['-layout', ...(first ? ['-f', String(first), '-l', String(last ?? first)] : []), file, '-'], { encoding: 'utf8' });

before(async () => {
  const memory = await packMemory({
    manifest: { title: 'Ana y Luis', displayName: 'Luis', meSender: 'Ana', participants: ['Ana', 'Luis'] },
    chat: conversation(),
    media: { 'foto.png': png(1200, 800, [217, 168, 108]), 'pegatina.webp': WEBP },
  });
  savePath = path.join(tempDir('kivora-book-save-'), 'libro.pdf');
  app = await launchApp({ env: { LANG: 'es_ES.UTF-8', LANGUAGE: 'es_ES', KIVORA_TEST_SAVE_FILE: savePath, KIVORA_TEST_OPEN_FILE: memory } });
  const opened = await app.invoke('open_kivora_path', { path: memory });
  assert.ok(opened.ok, opened.error);
  memoryId = opened.value.id;
});

after(async () => {
  await app?.dispose();
});

const request = () => ({
  memoryId, title: 'Ana y Luis', subtitle: 'Nuestro año', meSender: 'Ana', size: 'a4', photos: true, lang: 'es',
  appearance: 'dark', colors: DARK,
});

describe('the memory book', () => {
  it('is made from the chat info\'s book sheet, with its pages counted as it goes, and saved', async () => {
    await app.until(() => document.querySelector('.kv-open') !== null, 'the home screen');
    await app.script(() => document.querySelector('.kv-open').click());
    await app.until(() => document.querySelector('#m102') !== null, 'the whole conversation');
    await app.script(() => document.querySelector('.chat-header .hbtn.info').click());
    await app.until(() => document.querySelector('.book-open') !== null, 'the book button');
    await app.script(() => document.querySelector('.book-open').click());
    await app.until(() => document.querySelector('.book-sheet .book-make:not([disabled])') !== null, 'the book sheet');
    await app.script(() => document.querySelector('.book-sheet .book-make').click());
    const saved = await app.until(() => document.querySelector('.book-sheet .book-saved')?.textContent, 'the saved notice');
    assert.ok(saved.includes(savePath), saved);
    assert.ok(await app.script(() => document.querySelector('.book-sheet .book-open-saved') !== null), 'an offer to open it');
    const info = execFileSync('pdfinfo', [savePath], { encoding: 'utf8' });
    // A5 is the sheet's first choice.
    assert.match(info, /Page size:\s+419\.52\d* x 595\.27\d* pts/);
    assert.match(pdftext(savePath, 1), /Ana y Luis/);
    fs.rmSync(savePath);
  });

  it('is made by the host with its pages counted, then saved where the save dialog says', async () => {
    const made = await makeBook(request(), true);
    assert.equal(made.error, undefined);
    assert.equal(made.saved, savePath);
    assert.ok(made.pages.at(-1) === made.total && made.total >= 4, `pages ${made.pages} of ${made.total}`);
    const info = execFileSync('pdfinfo', [savePath], { encoding: 'utf8' });
    assert.match(info, /Page size:\s+595\.276 x 841\.89 pts/);
    assert.match(info, new RegExp(`Pages:\\s+${made.total}\\n`));
    assert.match(pdftext(savePath, 1), /Ana y Luis[\s\S]*Nuestro año[\s\S]*mayo de 2023 – junio de 2023/);
    const contents = pdftext(savePath, 2);
    const june = Number(/junio de 2023[ .]+(\d+)/.exec(contents)?.[1]);
    assert.ok(pdftext(savePath, june).trimStart().startsWith('junio de 2023'), `June's chapter on page ${june}`);
    const all = pdftext(savePath);
    for (const text of ['Primera página de nuestro libro', 'Última línea del libro', 'こんにちは', 'La playa']) {
      assert.ok(all.includes(text), text);
    }
    const images = execFileSync('pdfimages', ['-list', savePath], { encoding: 'utf8' })
      .split('\n').slice(2).map((row) => row.trim().split(/\s+/)).filter((f) => f[2] === 'image' && Number(f[4]) > 80);
    // The photo; the sticker is a 16-pixel picture and each emoji a picture one line high.
    assert.equal(images.length, 1, 'the photo');
    assert.ok(Number(images[0][12]) <= 301, `photo at ${images[0][12]} ppi`);
  });

  it('opens the saved book with the default viewer, and nothing else', async () => {
    const opened = await app.invoke('open_with_default', { path: savePath });
    assert.ok(opened.ok, opened.error);
    // The viewer is started apart from the app: its note comes when it has run. A local file reaches it as a path.
    await waitFor(() => app.openedUris().some((u) => u === savePath || u === pathToFileURL(savePath).href), 'the viewer to be given the book');
    const refused = await app.invoke('open_with_default', { path: '/etc/passwd' });
    assert.deepEqual(refused, { ok: false, error: 'solo se puede abrir un libro guardado' });
  });

  it('gives the host text for a period without messages and forgets a cancelled book', async () => {
    assert.deepEqual(await makeBook({ ...request(), from: '2030-01' }, true), { error: 'no hay mensajes en el periodo elegido' });
    const kept = await makeBook({ ...request(), photos: false }, false);
    assert.ok(kept.total > 0);
    const started = await app.invoke('book_start', { request: request() });
    assert.ok(started.ok, started.error);
    assert.ok((await app.invoke('book_cancel', { job: started.value.job })).ok);
    assert.deepEqual(await app.invoke('book_progress', { job: started.value.job }), { ok: false, error: 'libro desconocido' });
  });
});
