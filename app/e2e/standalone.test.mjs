// The built page in stand-alone mode, in Debian's Chromium, served over HTTP from a plain folder.
// KIVORA_PAGE_DIST points at another build of the page (default: app/dist); KIVORA_SHOTS_DIR, when set,
// receives screenshots of the screens.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './lib/chromium.mjs';
import { zipSync, strToU8 } from 'fflate';
import { makeExportZip, makeLocalizedExportZip, makePng, makePrebuiltPage } from './lib/fixtures.mjs';
import { serveFolder } from './lib/staticServer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const dist = resolve(process.env.KIVORA_PAGE_DIST ?? join(here, '..', 'dist'));
const shots = process.env.KIVORA_SHOTS_DIR;

let browser;
let server;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kivora-standalone-'));
  // The page sits in a sub-folder of the server, as on any static host: only relative paths work there.
  const root = join(work, 'www');
  mkdirSync(join(root, 'plain'), { recursive: true });
  cpSync(dist, join(root, 'plain', 'kivora'), { recursive: true });
  cpSync(makePrebuiltPage(dist, work), join(root, 'prebuilt'), { recursive: true });
  server = await serveFolder(root);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

async function openPage(path, storage = {}) {
  const context = await browser.newContext({ viewport: { width: 900, height: 760 } });
  await context.addInitScript((items) => {
    for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
  }, storage);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url + path);
  return { page, errors, close: () => context.close() };
}

async function shot(page, name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, `${name}.png`) });
}

const imageLoaded = (page, selector) =>
  page.waitForFunction((s) => {
    const img = document.querySelector(s);
    return img !== null && img.complete && img.naturalWidth > 0;
  }, selector);

describe('importing an export ZIP', () => {
  it('reads the chat with its photo, voice note, missing file and left-out media', async () => {
    const { page, errors, close } = await openPage('plain/kivora/index.html');
    try {
      await page.waitForSelector('.import-drop');
      assert.equal(await page.textContent('.import-card h1'), 'KivoraChat');
      await shot(page, 'import-screen');
      await page.setInputFiles('.import-drop input', {
        name: 'WhatsApp Chat - Ana.zip', mimeType: 'application/zip', buffer: makeExportZip(),
      });
      await page.waitForSelector('.chat');
      await page.waitForFunction(() => document.body.textContent.includes('buenas noches'));
      const text = await page.textContent('.chat');
      assert.ok(text.includes('¡Feliz San Valentín! 💚'));
      assert.ok(text.includes('Igualmente ❤️'));
      assert.ok(!text.includes('Se editó este mensaje'));
      await imageLoaded(page, 'img.photo[src^="blob:"]');
      const missing = await page.$$eval('.media-missing', (els) => els.map((el) => el.textContent));
      assert.equal(missing.length, 3);
      assert.equal(missing.filter((t) => t.includes('00000012-PHOTO-2024-02-15.jpg')).length, 1);
      assert.ok(!missing.some((t) => t.includes('AUDIO')), 'the voice note resolves');
      await shot(page, 'imported-chat');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('plays a stored video from its place in the chosen file and shows a deflated photo', async () => {
    const video = join(work, 'VID-20240214-WA0001.mp4');
    execFileSync('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-nostdin', '-y', '-f', 'lavfi',
      '-i', 'testsrc=size=320x240:rate=25:duration=2', '-c:v', 'libx264', '-preset', 'ultrafast', '-pix_fmt', 'yuv420p',
      '-movflags', '+faststart', video]);
    const chat = [
      '[14/2/24, 9:00:00] Ana: hola',
      '[14/2/24, 9:00:30] Luis: hola, Ana',
      '[14/2/24, 9:00:40] Luis: ¿qué tal?',
      '[14/2/24, 9:01:00] Ana: \u200e<adjunto: VID-20240214-WA0001.mp4>',
      '[14/2/24, 9:02:00] Ana: \u200e<adjunto: IMG-20240214-WA0002.png>',
    ].join('\n');
    const archive = join(work, 'WhatsApp Chat with Ana.zip');
    // As phones write them: the video stored as it is, the photo and the chat deflated.
    writeFileSync(archive, zipSync({
      '_chat.txt': [strToU8(chat), { level: 6 }],
      'VID-20240214-WA0001.mp4': [readFileSync(video), { level: 0 }],
      'IMG-20240214-WA0002.png': [makePng(200, 120, [200, 80, 60]), { level: 9 }],
    }));
    const { page, errors, close } = await openPage('plain/kivora/index.html');
    try {
      await page.setInputFiles('.import-drop input', archive);
      await page.waitForSelector('.chat');
      // The page asks once who the reader is; the export's name makes the other sender the suggestion.
      await page.click('.me-prompt .skin-option.active');
      await page.waitForSelector('.me-prompt', { state: 'detached' });
      await imageLoaded(page, 'img.photo[src^="blob:"]');
      assert.equal(await page.$eval('img.photo', (img) => [img.naturalWidth, img.naturalHeight].join('x')), '200x120');
      // The enlarged photo is the same inflated file.
      await page.click('img.photo');
      await imageLoaded(page, '.lightbox img');
      await page.keyboard.press('Escape');
      await page.waitForSelector('.lightbox', { state: 'detached' });
      // A stored file is a slice of the chosen file: its address is there before any press.
      await page.waitForSelector('video[src^="blob:"]');
      await page.evaluate(() => {
        const v = document.querySelector('video');
        window.__played = 0;
        v.addEventListener('timeupdate', () => { window.__played = Math.max(window.__played, v.currentTime); });
      });
      await page.click('video');
      await page.waitForFunction(() => window.__played > 0.2);
      const shown = await page.$eval('video', (v) => ({ src: v.currentSrc.slice(0, 5), width: v.videoWidth, duration: Math.round(v.duration) }));
      assert.deepEqual(shown, { src: 'blob:', width: 320, duration: 2 });
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('shows "invalid zip data" for a file that is not a ZIP, says a cut-short one is incomplete, and takes another file at once', async () => {
    const { page, close } = await openPage('plain/kivora/');
    try {
      await page.setInputFiles('.import-drop input', {
        name: 'notes.zip', mimeType: 'application/zip', buffer: Buffer.from('these are not the bytes of an archive'),
      });
      await page.waitForSelector('.import-error');
      assert.equal(await page.textContent('.import-error'), 'invalid zip data');
      assert.equal(await page.$('.import-busy'), null);
      await shot(page, 'import-error');
      const whole = makeExportZip();
      await page.setInputFiles('.import-drop input', {
        name: 'cut.zip', mimeType: 'application/zip', buffer: whole.subarray(0, Math.floor(whole.length / 2)),
      });
      await page.waitForFunction(() => document.querySelector('.import-error')?.textContent.includes('incompleto'));
      assert.equal(await page.textContent('.import-error'), 'El archivo .zip está incompleto: se cortó antes de su final.');
      await page.setInputFiles('.import-drop input', {
        name: 'export.zip', mimeType: 'application/zip', buffer: makeExportZip(),
      });
      await page.waitForFunction(() => document.body.textContent.includes('buenas noches'));
    } finally {
      await close();
    }
  });
});

describe('importing exports written in other phone languages', () => {
  const EXPORTS = [
    {
      language: 'French (Android)',
      chat: 'Discussion WhatsApp avec Léa.txt',
      photo: 'IMG-20230213-WA0001.jpg',
      lines: [
        "13/02/2023 à 09:14 - Les messages et les appels sont chiffrés de bout en bout. Appuyez pour en savoir plus.",
        '13/02/2023 à 09:15 - Léa: Coucou, tu es là ?',
        '13/02/2023 à 09:16 - Léa: IMG-20230213-WA0001.jpg (fichier joint)',
        '13/02/2023 à 09:17 - Léa: Ce message a été supprimé',
        '13/02/2023 à 09:18 - Paul: <Médias omis>',
        '13/02/2023 à 09:19 - Paul: À ce soir !',
      ],
      title: 'Léa', texts: ['Coucou, tu es là ?', 'À ce soir !'], placeholders: ['fichier joint', 'Ce message a été supprimé', 'Médias omis'],
    },
    {
      language: 'German (iPhone)',
      chat: 'WhatsApp Chat mit Jonas/_chat.txt',
      photo: 'WhatsApp Chat mit Jonas/00000003-PHOTO-2023-02-13-21-05-53.jpg',
      lines: [
        '[13.02.23, 21:04:10] Jonas: \u200eNachrichten und Anrufe sind Ende-zu-Ende-verschlüsselt.',
        '[13.02.23, 21:05:00] Jonas: Hallo, wie geht’s?',
        '[13.02.23, 21:05:53] Jonas: \u200e<angehängt: 00000003-PHOTO-2023-02-13-21-05-53.jpg>',
        '[13.02.23, 21:06:10] Mia: \u200eBild weggelassen',
        '[13.02.23, 21:07:00] Jonas: \u200eDiese Nachricht wurde gelöscht.',
        '[13.02.23, 21:08:00] Mia: Gute Nacht 🌙',
      ],
      title: 'Jonas', texts: ['Hallo, wie geht’s?', 'Gute Nacht 🌙'], placeholders: ['angehängt', 'Bild weggelassen', 'Diese Nachricht wurde gelöscht', 'Ende-zu-Ende'],
    },
  ];

  for (const exp of EXPORTS) {
    it(`reads a ${exp.language} export: its title, texts and photo, and no placeholder as text`, async () => {
      const { page, errors, close } = await openPage('plain/kivora/');
      try {
        await page.setInputFiles('.import-drop input', {
          name: 'export.zip', mimeType: 'application/zip', buffer: makeLocalizedExportZip(exp.chat, exp.lines, exp.photo),
        });
        await page.waitForSelector('.chat');
        await page.waitForFunction((last) => document.body.textContent.includes(last), exp.texts.at(-1));
        assert.equal((await page.textContent('.chat-title')).includes(exp.title), true);
        await imageLoaded(page, 'img.photo[src^="blob:"]');
        const bubbles = await page.$$eval('.bubble', (els) => els.map((el) => el.textContent));
        for (const text of exp.texts) assert.ok(bubbles.some((b) => b.includes(text)), text);
        for (const placeholder of exp.placeholders) assert.ok(!bubbles.some((b) => b.includes(placeholder)), placeholder);
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    });
  }

  it('says that no message was found, with the chat file and its first line, when none can be read', async () => {
    const { page, close } = await openPage('plain/kivora/');
    try {
      await page.setInputFiles('.import-drop input', {
        name: 'export.zip', mimeType: 'application/zip', buffer: makeLocalizedExportZip('_chat.txt', ['Lista de la compra', 'leche'], 'x.jpg'),
      });
      await page.waitForSelector('.import-error');
      assert.equal(
        await page.textContent('.import-error'),
        'No se encontraron mensajes en el archivo de chat «_chat.txt». Su primera línea es: «Lista de la compra»',
      );
    } finally {
      await close();
    }
  });
});

describe('a pre-built page', () => {
  it('shows the welcome card, enters the chat and loads media from the folder beside it', async () => {
    const { page, errors, close } = await openPage('prebuilt/index.html');
    try {
      await page.waitForSelector('.welcome');
      assert.equal(await page.textContent('.welcome-name'), 'Ana y Luis');
      assert.equal(await page.textContent('.welcome-signature'), '— Luis');
      await imageLoaded(page, '.welcome-avatar');
      await shot(page, 'welcome-card');
      await page.click('.welcome-enter');
      await page.waitForSelector('.chat');
      await imageLoaded(page, 'img.photo');
      const src = await page.getAttribute('img.photo', 'src');
      assert.equal(src, './media/Foto%20de%20la%20playa%20%C3%B1.png');
      await shot(page, 'prebuilt-chat');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('honours a saved showDedication false', async () => {
    const saved = { 'kivorachat.settings.v1': JSON.stringify({ showDedication: false }) };
    const { page, close } = await openPage('prebuilt/', saved);
    try {
      await page.waitForSelector('.welcome-enter');
      assert.equal(await page.$('.welcome-note'), null);
      assert.equal(await page.$('.welcome-signature'), null);
      assert.equal(await page.textContent('.welcome-dates'), 'feb 2024');
    } finally {
      await close();
    }
  });
});
