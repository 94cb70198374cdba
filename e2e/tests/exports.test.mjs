// WhatsApp exports kept in the desktop library: an Android export imported and kept across a restart, then a later
// Android export and an iPhone export of the same chat joined into one history, with their photos served from
// the kept ZIPs, and the entry removed with every copy.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, describe, it } from 'node:test';
import { launchApp, tempDir } from '../lib/app.mjs';

const run = promisify(execFile);

const createdApps = [];
after(async () => {
  for (const app of createdApps) await app.dispose();
});

async function photo(file, colour) {
  await run('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'lavfi', '-i', `color=c=${colour}:s=24x16`, '-frames:v', '1', file]);
}

/** A ZIP named `zipName` holding the chat text under `chatName` and the photos, as a phone shares it. */
async function exportZip(dir, zipName, chatName, lines, photos) {
  const folder = fs.mkdtempSync(path.join(dir, 'export-'));
  fs.writeFileSync(path.join(folder, chatName), `${lines.join('\n')}\n`);
  for (const [name, colour] of photos) await photo(path.join(folder, name), colour);
  const zip = path.join(dir, zipName);
  await run('zip', ['-q', '-j', zip, path.join(folder, chatName), ...photos.map(([name]) => path.join(folder, name))]);
  return zip;
}

const ANDROID_FIRST = [
  '05/01/2024, 10:00 - Los mensajes y las llamadas están cifrados de extremo a extremo.',
  '05/01/2024, 10:00 - Ana: hola Luis',
  '05/01/2024, 10:01 - Luis: ok',
  '05/01/2024, 10:01 - Luis: ok',
  '05/01/2024, 10:02 - Ana: IMG-20240105-WA0001.jpg (archivo adjunto)',
  '05/01/2024, 10:03 - Luis: qué bonita',
];
const ANDROID_LATER = [
  '05/01/2024, 10:01 - Luis: ok',
  '05/01/2024, 10:01 - Luis: ok',
  '05/01/2024, 10:02 - Ana: IMG-20240105-WA0001.jpg (archivo adjunto)',
  '05/01/2024, 10:03 - Luis: qué bonita',
  '06/01/2024, 18:30 - Ana: IMG-20240106-WA0002.jpg (archivo adjunto)',
  'la playa',
  '06/01/2024, 18:31 - Luis: ¡me encanta!',
];
const IPHONE = [
  '[6/1/24, 18:30:41] Ana: <adjunto: 00000451-PHOTO-2024-01-06-18-30-41.jpg>',
  'la playa',
  '[6/1/24, 18:31:05] Luis: ¡me encanta!',
  '[7/1/24, 9:15:00] Luis: <adjunto: 00000452-PHOTO-2024-01-07-09-15-00.jpg>',
  '[7/1/24, 9:16:30] Ana: buenos días',
];

/**
 * Every message the chat shows, in order (its text, or its photo's file name once drawn), when there are `count`
 * and all their photos are drawn.
 */
function messagesOnceDrawn(app, count) {
  return app.until(
    (n) => {
      const shown = [...document.querySelectorAll('[id^="m"]')]
        .filter((el) => /^m\d+$/.test(el.id))
        .map((el) => {
          const img = el.querySelector('img');
          if (img) return img.complete && img.naturalWidth > 0 && `photo ${decodeURIComponent(img.src.split('/').pop())}`;
          return (el.querySelector('.text') ?? el).textContent.trim();
        });
      return shown.length >= n && shown.every(Boolean) && shown;
    },
    `${count} messages with their photos drawn`,
    count,
  );
}

/** Drops a file onto the window as the engine delivers one dragged in from the desktop. */
function dropFile(app, name, bytes) {
  return app.script((fileName, base64) => {
    const binary = atob(base64);
    const data = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) data[i] = binary.charCodeAt(i);
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName));
    const init = { bubbles: true, cancelable: true, dataTransfer: transfer };
    document.body.dispatchEvent(new DragEvent('dragover', init));
    document.body.dispatchEvent(new DragEvent('drop', init));
  }, name, bytes.toString('base64'));
}

/** Every file under `dir`, relative to it. */
function filesUnder(dir) {
  return fs.readdirSync(dir, { recursive: true }).filter((name) => fs.statSync(path.join(dir, name)).isFile()).sort();
}

async function click(app, selector) {
  await app.until((s) => document.querySelector(s) !== null && !document.querySelector(s).disabled, selector, selector);
  await app.script((s) => document.querySelector(s).click(), selector);
}

async function showsChat(app, text) {
  await app.until((t) => document.querySelector('.chat-header') !== null && document.body.textContent.includes(t), `the chat with "${text}"`, text);
}

async function goBack(app) {
  await click(app, '.chat-header .back');
  await app.until(() => document.querySelector('.kivora-home') !== null, 'the home screen');
}

const readIndex = (app) => JSON.parse(fs.readFileSync(path.join(app.dataDir, 'kivoras', 'index.json'), 'utf8'));

describe('WhatsApp exports in the library', () => {
  it('keeps an export, joins a later one and an iPhone one into one history, and removes every copy', async () => {
    const dir = tempDir('kivora-exports-');
    const first = await exportZip(dir, 'WhatsApp Chat with Luis.zip', 'WhatsApp Chat with Luis.txt', ANDROID_FIRST, [['IMG-20240105-WA0001.jpg', 'red']]);
    const later = await exportZip(dir, 'WhatsApp Chat with Luis (2).zip', 'WhatsApp Chat with Luis.txt', ANDROID_LATER, [
      ['IMG-20240105-WA0001.jpg', 'red'],
      ['IMG-20240106-WA0002.jpg', 'blue'],
    ]);
    const iphone = await exportZip(dir, 'WhatsApp Chat - Luis.zip', '_chat.txt', IPHONE, [
      ['00000451-PHOTO-2024-01-06-18-30-41.jpg', 'blue'],
      ['00000452-PHOTO-2024-01-07-09-15-00.jpg', 'green'],
    ]);

    let app = await launchApp({ env: { LANG: 'es_ES.UTF-8', KIVORA_TEST_OPEN_FILE: first } });
    createdApps.push(app);
    await click(app, '.kv-open');
    await showsChat(app, 'qué bonita');
    const [entry] = readIndex(app);
    assert.equal(entry.title, 'Luis');
    assert.deepEqual(entry.dateRange, { from: '2024-01-05T10:00:00', to: '2024-01-05T10:03:00' });
    assert.equal(entry.export.files.length, 1);
    assert.equal(entry.export.meSender, 'Ana');

    // After a restart the entry opens with one click, its photo served from the kept ZIP; then the later export
    // is joined to it.
    app = await app.restart({ env: { LANG: 'es_ES.UTF-8', KIVORA_TEST_OPEN_FILE: later, KIVORA_TEST_ASK: 'yes' } });
    createdApps.push(app);
    await app.until(() => document.querySelectorAll('.kivora-home li').length === 1, 'the stored library');
    await click(app, '.kivora-home li button');
    await showsChat(app, 'qué bonita');
    const NOTICE = 'Los mensajes y las llamadas están cifrados de extremo a extremo.';
    const kept = [NOTICE, 'hola Luis', 'ok', 'ok', 'photo IMG-20240105-WA0001.jpg', 'qué bonita'];
    assert.deepEqual(await messagesOnceDrawn(app, kept.length), kept);
    await goBack(app);
    await click(app, '.kv-open');
    await showsChat(app, '¡me encanta!');
    await goBack(app);

    app = await app.restart({ env: { LANG: 'es_ES.UTF-8', KIVORA_TEST_OPEN_FILE: iphone, KIVORA_TEST_ASK: 'yes' } });
    createdApps.push(app);
    await app.until(() => document.querySelectorAll('.kivora-home li').length === 1, 'the stored library');

    // Exports that cannot be kept, dropped onto the window: the reason shows, and nothing is kept.
    const keptBefore = filesUnder(path.join(app.dataDir, 'kivoras'));
    const indexBefore = readIndex(app);
    const photosOnly = await exportZip(dir, 'fotos.zip', 'leeme.md', ['nada'], [['IMG-1.jpg', 'red']]);
    const noMessages = await exportZip(dir, 'vacio.zip', 'WhatsApp Chat with Luis.txt', ['una nota sin fecha'], []);
    for (const [file, reason] of [
      [photosOnly, 'No se encontró el archivo de chat (.txt) dentro del .zip.'],
      [noMessages, 'El archivo de chat no tiene mensajes.'],
    ]) {
      await dropFile(app, path.basename(file), fs.readFileSync(file));
      await app.until((r) => document.querySelector('.kivora-home .error')?.textContent === r, reason, reason);
      assert.deepEqual(filesUnder(path.join(app.dataDir, 'kivoras')), keptBefore);
      assert.deepEqual(readIndex(app), indexBefore);
    }
    await click(app, '.kv-open');
    await showsChat(app, 'buenos días');
    const joined = [
      ...kept,
      'photo IMG-20240106-WA0002.jpg', '¡me encanta!', 'photo 00000452-PHOTO-2024-01-07-09-15-00.jpg', 'buenos días',
    ];
    assert.deepEqual(await messagesOnceDrawn(app, joined.length), joined);
    const index = readIndex(app);
    assert.equal(index.length, 1);
    assert.equal(index[0].id, entry.id);
    assert.equal(index[0].export.files.length, 3);
    assert.deepEqual(index[0].dateRange, { from: '2024-01-05T10:00:00', to: '2024-01-07T09:16:30' });
    const history = JSON.parse(fs.readFileSync(path.join(app.dataDir, index[0].file), 'utf8'));
    assert.deepEqual(history.messages.map((m) => m.source), [0, 0, 0, 0, 0, 0, 1, 1, 2, 2]);

    await goBack(app);
    await click(app, '.kivora-home li .remove');
    await app.until(() => document.querySelector('.kv-empty') !== null, 'the empty library');
    assert.deepEqual(fs.readdirSync(path.join(app.dataDir, 'kivoras')), ['index.json']);
    assert.deepEqual(readIndex(app), []);
    await app.close();
  });
});
