// The chat view and its tools in the real desktop app: timeline structure, media from the memory
// (photo and lightbox, sticker, voice note), search, month jumps and the go-to-bottom button.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { png, WEBP, wav } from '../lib/media.mjs';
import { launchApp, packMemory, waitFor } from '../lib/app.mjs';

const att = (fileName, kind, omitted = false) => ({ fileName, mediaKey: null, kind, omitted });

function conversation() {
  const messages = [
    { id: 1, ts: '2020-03-14T09:00:00', sender: 'Luis', kind: 'text', text: 'Hola, ¿vamos al Café Central? https://example.com/cafe, dime' },
    { id: 2, ts: '2020-03-14T09:02:00', sender: ' ana ', kind: 'text', text: 'Sí, me encanta ese cafe', edited: true },
    { id: 3, ts: '2020-03-14T09:03:00', sender: null, kind: 'system', text: 'Luis cambió el asunto a "Planes"' },
    { id: 4, ts: '2020-03-14T09:04:00', sender: 'Luis', kind: 'media', attachment: att('foto.png', 'image'), text: 'mira la foto' },
    { id: 5, ts: '2020-03-14T09:05:00', sender: 'Ana', kind: 'media', attachment: att('pegatina.webp', 'sticker') },
    { id: 6, ts: '2020-03-14T09:06:00', sender: 'Luis', kind: 'media', attachment: att('nota.wav', 'audio') },
    { id: 7, ts: '2020-03-14T09:07:00', sender: 'Ana', kind: 'media', attachment: att('perdida.jpg', 'image') },
    { id: 8, ts: '2020-03-14T09:08:00', sender: 'Luis', kind: 'media', attachment: att('video.mp4', 'video', true) },
    { id: 9, ts: '2020-03-14T09:09:00', sender: 'Luis', kind: 'media', attachment: att('menu.pdf', 'document') },
    { id: 10, ts: '2020-03-14T09:10:00', sender: 'Ana', kind: 'media', attachment: att('Luis.vcf', 'vcard') },
  ];
  // Filler over several months so that the conversation scrolls far and has months to jump to.
  const months = ['2020-04', '2020-06', '2020-09', '2020-12', '2021-01'];
  let id = 100;
  for (const month of months) {
    for (let day = 3; day <= 6; day++) {
      for (let k = 0; k < 6; k++) {
        const sender = k % 2 ? 'Ana' : 'Luis';
        messages.push({ id: id++, ts: `${month}-0${day}T1${k}:00:00`, sender, kind: 'text', text: `mensaje ${id} del ${month}-0${day}` });
      }
    }
  }
  messages.push({ id: 999, ts: '2021-01-20T20:00:00', sender: 'Luis', kind: 'text', text: 'Otro café pronto' });
  return { messages };
}

const MANIFEST = { title: 'Nosotros', displayName: 'Luis', meSender: 'Ana', participants: ['Ana', 'Luis'] };

let app;

before(async () => {
  const memory = await packMemory({
    manifest: MANIFEST,
    chat: conversation(),
    media: {
      'foto.png': png(320, 200, [217, 168, 108]),
      'pegatina.webp': WEBP,
      'nota.wav': wav(75),
      'menu.pdf': '%PDF-1.4\n%%EOF\n',
      'Luis.vcf': 'BEGIN:VCARD\nVERSION:3.0\nFN:Luis\nEND:VCARD\n',
    },
  });
  app = await launchApp({ env: { LANG: 'es_ES.UTF-8', LANGUAGE: 'es_ES', KIVORA_TEST_OPEN_FILE: memory } });
  await until(() => document.querySelector('.kv-open') !== null, 'the home screen');
  await app.script(() => document.querySelector('.kv-open').click());
  await until(() => document.querySelector('#m999') !== null, 'the whole conversation');
});

after(async () => {
  await app?.dispose();
});

/** Polls a function in the page until it gives a truthy value. */
function until(fn, what, ...args) {
  return app.until(fn, what, ...args);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** The element's vertical centre relative to the chat body's visible centre, in pixels. */
function offsetFromCentre(id) {
  const body = document.querySelector('.chat-body').getBoundingClientRect();
  const el = document.getElementById(id).getBoundingClientRect();
  return Math.round(el.top + el.height / 2 - (body.top + body.height / 2));
}

/** The offset once it has stayed the same for a second (smooth scrolls and their correction done). */
async function settledOffset(id) {
  let last = null;
  let same = 0;
  for (let i = 0; i < 60 && same < 5; i++) {
    const now = await app.script(offsetFromCentre, id);
    same = now === last ? same + 1 : 0;
    last = now;
    await pause(200);
  }
  return last;
}

// A jump ends with its target at the centre; on a busy machine days that wake near it may still move it there
// after the scroll has first come to rest.
async function landsOn(id) {
  if (Math.abs(await settledOffset(id)) < 40) return;
  await waitFor(async () => Math.abs(await app.script(offsetFromCentre, id)) < 40, `${id} at the centre`);
}

describe('timeline', () => {
  it('draws separators with day ids, sides, a system notice and the bubble parts', async () => {
    const seen = await app.script(() => ({
      sequence: [...document.querySelectorAll('.messages .date-sep, .messages .row, .messages .system')]
        .slice(0, 12).map((el) => `${el.id}:${el.className}`),
      firstDate: document.querySelector('#day-2020-03-14').textContent,
      link: [...document.querySelectorAll('#m1 .text a')].map((a) => [a.textContent, a.target, a.rel]),
      meta2: document.querySelector('#m2 .meta').textContent,
      notice: [document.querySelector('#m3').textContent, document.querySelector('#m3 .time')],
      avatar: document.querySelector('.chat-header .avatar').textContent,
    }));
    assert.deepEqual(seen.sequence, [
      'day-2020-03-14:date-sep', 'm1:row in', 'm2:row out', 'm3:system', 'm4:row in', 'm5:row out', 'm6:row in',
      'm7:row out', 'm8:row in', 'm9:row in', 'm10:row out', 'day-2020-04-03:date-sep',
    ]);
    assert.equal(seen.firstDate, '14 de marzo de 2020');
    assert.deepEqual(seen.link, [['https://example.com/cafe,', '_blank', 'noopener noreferrer']]);
    assert.equal(seen.meta2, 'editado09:02');
    assert.deepEqual(seen.notice, ['Luis cambió el asunto a "Planes"', null]);
    assert.equal(seen.avatar, 'N');
  });

  it('shows a sticker without a bubble and the photo with its bubble, both loaded from the memory', async () => {
    await app.script(() => document.getElementById('m5').scrollIntoView({ block: 'center' }));
    await until(() => ['#m4 img.photo', '#m5 img.sticker-img'].every((s) => document.querySelector(s).naturalWidth > 0), 'the images');
    const styles = await app.script(() => {
      const look = (sel) => {
        const s = getComputedStyle(document.querySelector(sel));
        return { bg: s.backgroundColor, shadow: s.boxShadow, padding: s.padding };
      };
      return { sticker: look('#m5 .bubble'), photo: look('#m4 .bubble'), classes: document.querySelector('#m5 .bubble').className };
    });
    assert.equal(styles.classes, 'bubble out sticker');
    assert.deepEqual(styles.sticker, { bg: 'rgba(0, 0, 0, 0)', shadow: 'none', padding: '0px' });
    assert.equal(styles.photo.bg, 'rgb(255, 255, 255)');
    assert.notEqual(styles.photo.shadow, 'none');
  });

  it('draws a missing and an omitted file as notes and documents as links out', async () => {
    const seen = await app.script(() => ({
      missing: document.querySelector('#m7 .media-missing').textContent,
      omitted: document.querySelector('#m8 .media-missing').textContent,
      doc: [document.querySelector('#m9 a.file-chip').textContent, document.querySelector('#m9 a.file-chip').getAttribute('href')],
      card: [document.querySelector('#m10 a.file-chip').textContent, document.querySelector('#m10 a.file-chip').getAttribute('download')],
    }));
    assert.equal(seen.missing, '📎 Archivo no encontrado: perdida.jpg');
    assert.equal(seen.omitted, '📎 Multimedia no incluida en la exportación');
    assert.equal(seen.doc[0], '📄 menu.pdf');
    assert.match(seen.doc[1], /^kivora:\/\/localhost\/[0-9a-f]{16}\/menu\.pdf$/);
    assert.deepEqual(seen.card, ['👤 Luis.vcf', 'Luis.vcf']);
  });
});

describe('media tools', () => {
  it('opens a photo in the lightbox, keeps it on an image click and closes it with Escape', async () => {
    await app.script(() => document.querySelector('#m4 img.photo').click());
    await until(() => document.querySelector('.lightbox img')?.naturalWidth === 320, 'the enlarged photo');
    await app.script(() => document.querySelector('.lightbox img').click());
    assert.equal(await app.script(() => document.querySelector('.lightbox') !== null), true);
    await app.driver.actions().sendKeys('\uE00C').perform();
    await until(() => document.querySelector('.lightbox') === null, 'the lightbox to close');
  });

  it('shows the voice note length, plays it and keeps the bar full at the end', async () => {
    await app.script(() => document.getElementById('m6').scrollIntoView({ block: 'center' }));
    await until(() => document.querySelector('#m6 .audio-time').textContent === '1:15', 'the note length');
    assert.match(await app.script(() => document.querySelector('#m6 audio').src), /^blob:/);
    assert.equal(await app.script(() => document.querySelector('#m6 .audio-fill').style.width), '0%');
    // The test machine's null sound device plays faster than real time, so watch the events.
    await app.script(() => {
      window.__noteEvents = [];
      for (const type of ['play', 'ended']) {
        document.querySelector('#m6 audio').addEventListener(type, () => window.__noteEvents.push(type));
      }
    });
    await app.driver.findElement({ css: '#m6 .audio-btn' }).click();
    await until(() => window.__noteEvents.join() === 'play,ended', 'the note to play to its end');
    await until(() => document.querySelector('#m6 .audio-fill').style.width === '100%', 'a full bar');
    const end = await app.script(() => ({
      time: document.querySelector('#m6 .audio-time').textContent,
      label: document.querySelector('#m6 .audio-btn').getAttribute('aria-label'),
      glyph: document.querySelector('#m6 .audio-btn').textContent,
    }));
    assert.deepEqual(end, { time: '1:15', label: 'Reproducir', glyph: '▶' });
  });
});

describe('search', () => {
  it('counts hits across accents, flashes them and wraps around both ways', async () => {
    await app.script(() => document.querySelector('.header-actions .hbtn[aria-label="Buscar"]').click());
    const field = await app.driver.findElement({ css: '.searchbar input' });
    await until(() => document.activeElement === document.querySelector('.searchbar input'), 'the field to take the focus');
    await field.sendKeys('c');
    assert.equal(await app.script(() => document.querySelector('.search-count').textContent), '');
    await field.sendKeys('a');
    // "Café", "cafe" and "café", in stored order; "ca" also matches other words, so narrow it.
    await field.sendKeys('fé');
    await until(() => document.querySelector('.search-count').textContent === '1/3', 'three hits');
    await until(() => document.getElementById('m1').classList.contains('flash'), 'the first hit to flash');
    await field.sendKeys('\uE008\uE007');
    await until(() => document.querySelector('.search-count').textContent === '3/3', 'wrap to the last hit');
    await until(() => document.getElementById('m999').classList.contains('flash'), 'the last hit to flash');
    // The last message cannot reach the middle; it has to be in view at the end of the body.
    await settledOffset('m999');
    assert.equal(await app.script(() => {
      const body = document.querySelector('.chat-body').getBoundingClientRect();
      const el = document.getElementById('m999').getBoundingClientRect();
      return el.top >= body.top && el.bottom <= body.bottom;
    }), true);
    await field.sendKeys('\uE007');
    await until(() => document.querySelector('.search-count').textContent === '1/3', 'wrap to the first hit');
    await pause(1400);
    assert.equal(await app.script(() => document.getElementById('m1').classList.contains('flash')), false);
    await field.sendKeys('\uE00C');
    await until(() => document.querySelector('.searchbar') === null, 'the bar to close');
  });
});

describe('navigation', () => {
  it('jumps to the separator of the first day of a chosen month', async () => {
    await app.script(() => document.querySelector('.header-actions .hbtn[aria-label="Ir a fecha"]').click());
    const sheet = await app.script(() => [...document.querySelectorAll('.datenav-year')].map((y) =>
      [y.querySelector('.datenav-ylabel').textContent, [...y.querySelectorAll('.datenav-month')].map((b) => b.textContent)]));
    assert.deepEqual(sheet, [['2020', ['mar', 'abr', 'jun', 'sep', 'dic']], ['2021', ['ene']]]);
    assert.equal(await app.script(() => getComputedStyle(document.querySelector('.datenav-month')).textTransform), 'capitalize');
    await app.script(() => [...document.querySelectorAll('.datenav-month')].find((b) => b.textContent === 'sep').click());
    assert.equal(await app.script(() => document.querySelector('.sheet-overlay')), null);
    await landsOn('day-2020-09-03');
    assert.equal(await app.script(() => document.getElementById('day-2020-09-03').classList.contains('flash')), false);
  });

  it('keeps far days asleep without their rows, and wakes the one a jump lands in', async () => {
    await app.script(() => { document.querySelector('.chat-body').scrollTop = 0; });
    const sleeping = () => {
      const block = document.getElementById('day-2021-01-05').parentElement;
      return block.classList.contains('asleep') && block.getBoundingClientRect().height > 0
        && [...block.children].every((child) => child.getClientRects().length === 0);
    };
    await until(sleeping, 'a far day asleep, its height kept and its rows out of rendering');
    await until(() => !document.getElementById('m1').closest('.day-block').classList.contains('asleep')
      && document.getElementById('m1').getClientRects().length > 0, 'the day in view awake');
    await app.script(() => document.querySelector('.header-actions .hbtn[aria-label="Ir a fecha"]').click());
    await app.script(() => [...document.querySelectorAll('.datenav-month')].find((b) => b.textContent === 'ene').click());
    await landsOn('day-2021-01-03');
    // Days wake when their visibility is reported, which a busy machine may deliver a few frames later.
    await until(() => !document.getElementById('day-2021-01-03').parentElement.classList.contains('asleep'), 'the day jumped to awake');
    await until(() => !document.getElementById('day-2021-01-05').parentElement.classList.contains('asleep'), 'the day near it awake');
  });

  it('shows the go-to-bottom button only beyond 700 px from the end', async () => {
    const state = () => {
      const body = document.querySelector('.chat-body');
      return { far: body.scrollHeight - body.scrollTop - body.clientHeight, shown: document.querySelector('.fab-down') !== null };
    };
    // Blocks laid out on the way may grow the content: go to the end until it stays the end.
    await until(() => {
      const body = document.querySelector('.chat-body');
      const atEnd = body.scrollHeight - body.scrollTop - body.clientHeight < 1;
      body.scrollTop = body.scrollHeight;
      return atEnd && document.querySelector('.fab-down') === null;
    }, 'the button hidden at the end');
    await app.script(() => { document.querySelector('.chat-body').scrollTop -= 650; });
    await pause(300);
    let now = await app.script(state);
    assert.ok(now.far <= 700 && !now.shown, JSON.stringify(now));
    await app.script(() => { document.querySelector('.chat-body').scrollTop -= 200; });
    await until(() => document.querySelector('.fab-down') !== null, 'the button');
    now = await app.script(state);
    assert.ok(now.far > 700, JSON.stringify(now));
    if (process.env.KIVORA_E2E_SHOTS) {
      await app.script(() => document.getElementById('m2').scrollIntoView({ block: 'start' }));
      await pause(1500);
      fs.mkdirSync(process.env.KIVORA_E2E_SHOTS, { recursive: true });
      fs.writeFileSync(path.join(process.env.KIVORA_E2E_SHOTS, 'chat.png'), await app.driver.takeScreenshot(), 'base64');
    }
    await app.script(() => document.querySelector('.fab-down').click());
    await until(() => document.querySelector('.fab-down') === null, 'the button to go at the end');
    assert.ok((await app.script(state)).far <= 700);
  });
});
