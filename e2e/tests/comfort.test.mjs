// Reading comfort in the real desktop app: a memory file dropped onto the window, the photo
// gallery in the lightbox, the voice-note speed chip, the chat's keyboard shortcuts and the mark
// on the current search hit.
// KIVORA_E2E_SHOTS, when set, receives screenshots of the gallery and the marked hit.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { png, WEBP, wav } from '../lib/media.mjs';
import { launchApp, packMemory, tempDir } from '../lib/app.mjs';

const att = (fileName, kind) => ({ fileName, mediaKey: null, kind, omitted: false });

// Four photos of different sizes (so each one can be told apart once loaded), a sticker between
// them, a voice note, and texts that the search finds in several forms.
const PHOTOS = [['uno.png', 120], ['dos.png', 140], ['tres.png', 160], ['cuatro.png', 180]];

function conversation() {
  const messages = [
    { id: 1, ts: '2020-03-14T09:00:00', sender: 'Luis', kind: 'text', text: '¿Vamos al Café Central? https://example.com/cafe' },
    { id: 2, ts: '2020-03-14T09:01:00', sender: 'Ana', kind: 'media', attachment: att('uno.png', 'image') },
    { id: 3, ts: '2020-03-14T09:02:00', sender: 'Luis', kind: 'media', attachment: att('pegatina.webp', 'sticker') },
    { id: 4, ts: '2020-03-14T09:03:00', sender: 'Luis', kind: 'media', attachment: att('dos.png', 'image'), text: 'el cafe de siempre, ese cafe' },
    { id: 5, ts: '2020-03-14T09:04:00', sender: 'Ana', kind: 'media', attachment: att('nota.wav', 'audio') },
    { id: 6, ts: '2020-03-14T09:05:00', sender: 'Ana', kind: 'media', attachment: att('tres.png', 'image') },
    { id: 7, ts: '2020-03-14T09:06:00', sender: 'Luis', kind: 'media', attachment: att('cuatro.png', 'image') },
  ];
  let id = 100;
  for (const month of ['2020-04', '2020-06', '2020-09']) {
    for (let day = 3; day <= 8; day++) {
      for (let k = 0; k < 6; k++) {
        messages.push({ id: id++, ts: `${month}-0${day}T1${k}:00:00`, sender: k % 2 ? 'Ana' : 'Luis', kind: 'text', text: `mensaje ${id} del ${month}` });
      }
    }
  }
  messages.push({ id: 999, ts: '2020-12-20T20:00:00', sender: 'Luis', kind: 'system', text: 'Luis cambió el asunto a "CAFÉ"' });
  return { messages };
}

const MANIFEST = { title: 'Nosotros', displayName: 'Luis', meSender: 'Ana', participants: ['Ana', 'Luis'] };

const KEY = { escape: '\uE00C', home: '\uE011', end: '\uE010', left: '\uE012', right: '\uE014', f3: '\uE033', shift: '\uE008', control: '\uE009' };

let app;
let memoryPath;
const shots = process.env.KIVORA_E2E_SHOTS;

before(async () => {
  const media = { 'pegatina.webp': WEBP, 'nota.wav': wav(20) };
  PHOTOS.forEach(([name, width], i) => {
    media[name] = png(width, 100, [200 - i * 40, 120 + i * 30, 90]);
  });
  memoryPath = await packMemory({ manifest: MANIFEST, chat: conversation(), media });
  app = await launchApp({ env: { LANG: 'es_ES.UTF-8', LANGUAGE: 'es_ES' } });
  await until(() => document.querySelector('.kv-open') !== null, 'the home screen');
});

after(async () => {
  await app?.dispose();
});

/** Polls a function in the page until it gives a truthy value. */
function until(fn, what, ...args) {
  return app.until(fn, what, ...args);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const keys = (...sequence) => app.driver.actions().sendKeys(...sequence).perform();

/** Presses a key until the page shows its effect, for listeners that start a frame after their element. */
async function pressUntil(key, fn, what) {
  for (let i = 0; i < 20; i++) {
    await keys(key);
    if (await app.script(fn)) return;
    await pause(250);
  }
  throw new Error(`timed out waiting for ${what}`);
}

async function shot(name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  fs.writeFileSync(path.join(shots, `${name}.png`), await app.driver.takeScreenshot(), 'base64');
}

/**
 * Drops a file built in the page from the given bytes onto the window, the way the engine
 * delivers a file dragged in from the desktop.
 */
function dropFile(name, bytes) {
  return app.script((fileName, base64) => {
    const binary = atob(base64);
    const data = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) data[i] = binary.charCodeAt(i);
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName));
    const init = { bubbles: true, cancelable: true, dataTransfer: transfer };
    const over = new DragEvent('dragover', init);
    document.body.dispatchEvent(over);
    const drop = new DragEvent('drop', init);
    document.body.dispatchEvent(drop);
    return { types: [...transfer.types], overTaken: over.defaultPrevented, dropTaken: drop.defaultPrevented };
  }, name, bytes.toString('base64'));
}

describe('dropping a memory file onto the window', () => {
  it('shows the host\u2019s text for a damaged file, as the open button does, and stores nothing', async () => {
    const damaged = Buffer.from(fs.readFileSync(memoryPath));
    damaged[damaged.length - 5] ^= 0xff;
    const damagedPath = path.join(tempDir('kivora-damaged-'), 'roto.kivora');
    fs.writeFileSync(damagedPath, damaged);
    const refused = await app.invoke('open_kivora_path', { path: damagedPath });
    assert.equal(refused.ok, false);

    const dropped = await dropFile('roto.kivora', damaged);
    assert.deepEqual(dropped, { types: ['Files'], overTaken: true, dropTaken: true });
    await until(() => document.querySelector('.kivora-home .error') !== null, 'the error line');
    assert.equal(await app.script(() => document.querySelector('.kivora-home .error').textContent), refused.error);
    assert.equal(await app.script(() => document.querySelector('.kv-open').disabled), false);
    const folder = path.join(app.dataDir, 'kivoras');
    const stored = fs.existsSync(folder) ? fs.readdirSync(folder).filter((name) => name.endsWith('.kivora')) : [];
    assert.deepEqual(stored, []);
  });

  it('imports a dropped memory: the chat opens, the copy and the library entry are stored', async () => {
    await dropFile('Nosotros.kivora', fs.readFileSync(memoryPath));
    await until(() => document.querySelector('#m999') !== null, 'the whole conversation');
    const index = JSON.parse(fs.readFileSync(path.join(app.dataDir, 'kivoras', 'index.json'), 'utf8'));
    assert.equal(index.length, 1);
    assert.equal(index[0].title, 'Nosotros');
    assert.ok(fs.readFileSync(path.join(app.dataDir, index[0].file)).equals(fs.readFileSync(memoryPath)));
  });
});

describe('photo gallery', () => {
  const state = () => {
    const img = document.querySelector('.lightbox > img');
    return {
      file: decodeURIComponent(img.getAttribute('src').split('/').pop()),
      width: img.naturalWidth,
      count: document.querySelector('.lightbox-count').textContent,
      preload: [...document.querySelectorAll('.lightbox-preload img')].map((p) => decodeURIComponent(p.getAttribute('src').split('/').pop())),
    };
  };

  it('moves through the photos with the arrow keys, skips the sticker and stops at both ends', async () => {
    await app.script(() => document.getElementById('m4').scrollIntoView({ block: 'center' }));
    await app.script(() => document.querySelector('#m4 img.photo').click());
    await until(() => document.querySelector('.lightbox > img')?.naturalWidth === 140, 'the enlarged photo');
    assert.deepEqual(await app.script(state), { file: 'dos.png', width: 140, count: '2 / 4', preload: ['uno.png', 'tres.png'] });
    await until(() => [...document.querySelectorAll('.lightbox-preload img')].every((img) => img.complete && img.naturalWidth > 0), 'the neighbours to load ahead');
    await shot('gallery');

    await keys(KEY.right);
    await until(() => document.querySelector('.lightbox > img').naturalWidth === 160, 'the third photo');
    await keys(KEY.right);
    await until(() => document.querySelector('.lightbox > img').naturalWidth === 180, 'the fourth photo');
    assert.deepEqual(await app.script(state), { file: 'cuatro.png', width: 180, count: '4 / 4', preload: ['tres.png'] });
    await keys(KEY.right);
    await pause(300);
    assert.equal((await app.script(state)).count, '4 / 4');
    assert.equal(await app.script(() => document.querySelector('.lightbox-next').disabled), true);

    await keys(KEY.left, KEY.left, KEY.left, KEY.left);
    await until(() => document.querySelector('.lightbox > img').naturalWidth === 120, 'the first photo');
    assert.deepEqual(await app.script(state), { file: 'uno.png', width: 120, count: '1 / 4', preload: ['dos.png'] });
  });

  it('steps with the buttons, still closes on the dark area, and closes with Escape', async () => {
    await app.driver.findElement({ css: '.lightbox-next' }).click();
    await until(() => document.querySelector('.lightbox-count')?.textContent === '2 / 4', 'the next photo');
    await app.script(() => document.querySelector('.lightbox > img').click());
    assert.equal(await app.script(() => document.querySelector('.lightbox') !== null), true);
    await app.script(() => document.querySelector('.lightbox').click());
    await until(() => document.querySelector('.lightbox') === null, 'the lightbox to close on the dark area');
    await app.script(() => document.querySelector('#m6 img.photo').click());
    await until(() => document.querySelector('.lightbox-count')?.textContent === '3 / 4', 'the third photo');
    await until(() => document.querySelector('.lightbox > img').naturalWidth === 160, 'the third photo to load');
    // The lightbox listens for Escape from just after it is first painted; a key sent sooner is not for it.
    await pressUntil(KEY.escape, () => document.querySelector('.lightbox') === null, 'the lightbox to close');
  });
});

describe('voice note speed', () => {
  it('cycles the speed of that player only, and keeps it once the note is loaded and played', async () => {
    const rate = () => {
      const audio = document.querySelector('#m5 audio');
      return { rate: audio.playbackRate, chip: document.querySelector('#m5 .audio-speed').textContent, src: audio.src.slice(0, 5) };
    };
    // A voice note makes its controls once it comes near view.
    await app.script(() => document.getElementById('m5').scrollIntoView({ block: 'center' }));
    await until(() => document.querySelector('#m5 .audio-speed') !== null, 'the speed chip');
    const chip = await app.driver.findElement({ css: '#m5 .audio-speed' });
    await chip.click();
    await until(() => document.querySelector('#m5 audio').src.startsWith('blob:'), 'the note to load');
    await until(() => document.querySelector('#m5 .audio-time').textContent === '0:20', 'the note length');
    assert.deepEqual(await app.script(rate), { rate: 1.5, chip: '1,5×', src: 'blob:' });
    if (shots) {
      await pause(500);
      await shot('speed');
    }
    await chip.click();
    assert.deepEqual(await app.script(rate), { rate: 2, chip: '2×', src: 'blob:' });
    await app.script(() => {
      window.__rates = [];
      const audio = document.querySelector('#m5 audio');
      audio.addEventListener('play', () => window.__rates.push(audio.playbackRate));
    });
    await app.driver.findElement({ css: '#m5 .audio-btn' }).click();
    await until(() => window.__rates.length > 0, 'the note to play');
    assert.deepEqual(await app.script(() => window.__rates), [2]);
    await app.driver.findElement({ css: '#m5 .audio-btn' }).click();
    await chip.click();
    assert.deepEqual(await app.script(rate), { rate: 1, chip: '1×', src: 'blob:' });
    assert.equal(await app.script(() => document.querySelector('#m5 .audio-speed').getAttribute('aria-label')), 'Velocidad de reproducción: 1×');
  });
});

describe('keyboard and the marked search hit', () => {
  it('goes to the end with End and back to the start with Home when no field has focus', async () => {
    await app.script(() => document.activeElement?.blur());
    await keys(KEY.end);
    await until(() => {
      const body = document.querySelector('.chat-body');
      return body.scrollTop > 0 && body.scrollHeight - body.scrollTop - body.clientHeight < 2;
    }, 'the end of the conversation');
    await keys(KEY.home);
    await until(() => document.querySelector('.chat-body').scrollTop === 0, 'the start of the conversation');
  });

  it('opens the search with Ctrl+F, marks the current hit, follows F3 and Shift+F3, and keeps the list\u2019s elements', async () => {
    // Tag every element of the list, so that a redrawn list would show up as untagged elements. Rows
    // far from view hold only their id until they are first needed; a search may draw them.
    const tagged = await app.script(() => {
      let n = 0;
      for (const el of document.querySelectorAll('.messages *')) {
        el.__comfortTag = ++n;
        el.__comfortUndrawn = el.parentElement.classList.contains('day-rows') && el.childElementCount === 0;
      }
      return n;
    });
    await app.driver.actions().keyDown(KEY.control).sendKeys('f').keyUp(KEY.control).perform();
    await until(() => document.activeElement === document.querySelector('.searchbar input'), 'the focused search field');
    await keys('cafe');
    await until(() => document.querySelector('.search-count').textContent === '1/3', 'three hits');
    const marks = () => [...document.querySelectorAll('.messages mark')].map((m) => `${m.closest('[id]').id}:${m.textContent}`);
    // The mark follows the hit just after the counter has been drawn.
    const marked = (expected) => until((want) => JSON.stringify([...document.querySelectorAll('.messages mark')]
      .map((m) => `${m.closest('[id]').id}:${m.textContent}`)) === want, `the marks ${expected}`, JSON.stringify(expected));
    // Every place of the current hit is marked, the address inside its link included.
    await marked(['m1:Café', 'm1:cafe']);
    assert.deepEqual(await app.script(() => {
      const link = document.querySelector('#m1 a');
      return [link.textContent, link.getAttribute('href'), link.querySelector('mark')?.textContent];
    }), ['https://example.com/cafe', 'https://example.com/cafe', 'cafe']);
    await shot('highlight');

    await keys(KEY.f3);
    await until(() => document.querySelector('.search-count').textContent === '2/3', 'the second hit');
    await marked(['m4:cafe', 'm4:cafe']);
    await keys(KEY.f3);
    await until(() => document.querySelector('.search-count').textContent === '3/3', 'the third hit');
    await marked(['m999:CAFÉ']);
    await app.driver.actions().keyDown(KEY.shift).sendKeys(KEY.f3).keyUp(KEY.shift).perform();
    await until(() => document.querySelector('.search-count').textContent === '2/3', 'back to the second hit');
    await marked(['m4:cafe', 'm4:cafe']);

    await keys(KEY.escape);
    await until(() => document.querySelector('.searchbar') === null, 'the bar to close');
    assert.deepEqual(await app.script(marks), []);
    const after = await app.script(() => {
      const all = [...document.querySelectorAll('.messages *')];
      const kept = all.filter((el) => el.__comfortTag !== undefined);
      const drawnSince = all.filter((el) => el.__comfortTag === undefined);
      return { kept: kept.length, inOrder: kept.every((el, i) => el.__comfortTag === i + 1),
        drawnOutsideUndrawnRows: drawnSince.filter((el) => !el.parentElement.closest('.day-rows > *')?.__comfortUndrawn).length };
    });
    assert.deepEqual(after, { kept: tagged, inOrder: true, drawnOutsideUndrawnRows: 0 });
    assert.equal(await app.script(() => document.querySelector('#m1 .text').textContent),
      '¿Vamos al Café Central? https://example.com/cafe');
  });
});
