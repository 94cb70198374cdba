// The stand-alone page's book in Debian's Chromium: the sheet from the chat info, the print layout
// it makes, and the PDF the browser's print gives of it, read back with poppler's tools.
// KIVORA_SHOTS_DIR, when set, receives the PDFs and two pages of each as PNG.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './lib/chromium.mjs';
import { makeExportZip, makePng } from './lib/fixtures.mjs';
import { serveFolder } from './lib/staticServer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const dist = resolve(process.env.KIVORA_PAGE_DIST ?? join(here, '..', 'dist'));
const shots = process.env.KIVORA_SHOTS_DIR;
const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const MONTHS = ['2022-06', '2022-07', '2022-09'];
const SENDERS = ['Ana', 'Luis', 'Marta'];
const PHOTO = 'Foto del río ñ.png';
const LARGE = 'grande.png';
const TURNED = 'girada.jpg';

/** A 64 × 32 JPEG made by ffmpeg, marked by its EXIF data to be shown turned a quarter right (portrait). */
function turnedJpeg(folder) {
  const file = join(folder, 'plain.jpg');
  execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=red:s=64x32', '-frames:v', '1', file]);
  const jpeg = readFileSync(file);
  // APP1 "Exif", big-endian TIFF with one IFD entry: Orientation (0x0112), SHORT, 6.
  const tiff = Buffer.from('4d4d002a00000008000101120003000000010006000000000000', 'hex');
  const app1 = Buffer.concat([Buffer.from([0xff, 0xe1, 0, 8 + tiff.length]), Buffer.from('Exif\0\0', 'latin1'), tiff]);
  return Buffer.concat([jpeg.subarray(0, 2), app1, jpeg.subarray(2)]);
}

/** A group chat over three months (August has no message), with every kind of record the book prints. */
function groupChat() {
  const messages = [];
  const add = (ts, sender, fields) => messages.push({ id: messages.length, ts, sender, kind: 'text', ...fields });
  add('2022-06-01T08:00:00', null, { kind: 'system', text: 'Ana creó el grupo «Los tres»' });
  add('2022-06-01T08:01:00', 'Ana', { text: 'PRIMER-MENSAJE del grupo' });
  MONTHS.forEach((month, m) => {
    for (let i = 0; i < 70; i++) {
      const day = String(2 + Math.floor(i / 6)).padStart(2, '0');
      const minute = String(i % 60).padStart(2, '0');
      const sender = SENDERS[(i + m) % 3];
      const words = 'una frase que se alarga para ocupar más de una línea de la burbuja '.repeat(1 + (i % 4));
      add(`${month}-${day}T1${i % 10}:${minute}:00`, sender, { text: `${sender} ${month} n.º ${i}: ${words.trim()}` });
    }
  });
  const at = (ts, sender, fields) => add(ts, sender, fields);
  // A message longer than a page, which runs over pages of its own.
  at('2022-07-15T12:00:00', 'Ana', { text: `INICIO-LARGO ${'una carta muy larga que no cabe en una página '.repeat(300)}FIN-LARGO` });
  // A long run of one sender, which goes on over a page.
  for (let i = 0; i < 24; i++) {
    at(`2022-06-28T20:${String(i).padStart(2, '0')}:00`, 'Marta', { text: `Marta sigue contando, parte ${i}: ${'y entonces pasó otra cosa más '.repeat(3)}` });
  }
  at('2022-07-20T09:00:00', 'Ana', { kind: 'media', text: 'el río', attachment: { fileName: PHOTO, mediaKey: null, kind: 'image', omitted: false } });
  at('2022-07-20T09:01:00', 'Marta', { text: 'مرحبا بكم جميعا، كيف حالكم؟' });
  at('2022-07-20T09:02:00', 'Luis', { text: 'こんにちは、元気ですか？ 😀👍🏽🇪🇸' });
  at('2022-07-20T09:03:00', 'Marta', { deleted: true });
  at('2022-07-20T09:04:00', 'Ana', { poll: { question: '¿Dónde cenamos?', options: [{ text: 'En casa', votes: 2 }, { text: 'Fuera', votes: 1 }] } });
  at('2022-07-20T09:05:00', 'Luis', { location: { lat: 40.4168, lng: -3.7038, name: 'Puerta del Sol', url: 'https://maps.example/sol' } });
  at('2022-07-20T09:06:00', 'Ana', { call: { media: 'video', missed: true, group: true } });
  at('2022-07-20T09:07:00', 'Marta', { kind: 'media', attachment: { fileName: 'nota.opus', mediaKey: null, kind: 'audio', omitted: false } });
  at('2022-07-20T09:08:00', 'Luis', { kind: 'media', attachment: { fileName: 'menu.pdf', mediaKey: null, kind: 'document', omitted: true, title: 'Menú de la cena.pdf' } });
  at('2022-09-30T21:00:00', 'Ana', { kind: 'media', attachment: { fileName: LARGE, mediaKey: null, kind: 'image', omitted: false } });
  at('2022-09-30T21:01:00', 'Ana', { kind: 'media', attachment: { fileName: TURNED, mediaKey: null, kind: 'image', omitted: false } });
  at('2022-09-30T21:02:00', 'Ana', { kind: 'media', attachment: { fileName: 'rota.jpg', mediaKey: null, kind: 'image', omitted: false } });
  at('2022-09-30T22:00:00', 'Luis', { text: 'ÚLTIMO-MENSAJE, buenas noches' });
  messages.sort((a, b) => (a.ts < b.ts ? -1 : a.ts > b.ts ? 1 : a.id - b.id));
  return messages.map((msg, id) => ({ ...msg, id }));
}

/** A long two-person chat, to stop while it is being made. */
function longChat(count) {
  return Array.from({ length: count }, (_, i) => ({
    id: i,
    ts: `20${String(10 + Math.floor(i / 12000)).padStart(2, '0')}-${String(1 + (Math.floor(i / 1000) % 12)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')}T12:00:00`,
    sender: i % 2 ? 'Ana' : 'Luis',
    kind: 'text',
    text: `mensaje ${i}`,
  })).sort((a, b) => (a.ts < b.ts ? -1 : a.ts > b.ts ? 1 : a.id - b.id));
}

/** A few messages in each of 40 months: more contents lines than one A5 page holds. */
function manyMonths() {
  const messages = [];
  for (let m = 0; m < 40; m++) {
    const month = `${2019 + Math.floor(m / 12)}-${String(1 + (m % 12)).padStart(2, '0')}`;
    for (let i = 0; i < 3; i++) {
      messages.push({ id: messages.length, ts: `${month}-1${i}T10:00:00`, sender: i % 2 ? 'Ana' : 'Luis', kind: 'text', text: `mes ${m} mensaje ${i}` });
    }
  }
  return messages;
}

function prebuiltSite(folder, data, media = {}) {
  cpSync(dist, folder, { recursive: true });
  const html = readFileSync(join(folder, 'index.html'), 'utf8');
  const script = `<script>window.__DEDUZIZU__ = ${JSON.stringify(data).replace(/</g, '\\u003c')};</script>`;
  writeFileSync(join(folder, 'index.html'), html.replace('</head>', `${script}</head>`));
  mkdirSync(join(folder, 'media'));
  for (const [name, bytes] of Object.entries(media)) writeFileSync(join(folder, 'media', name), bytes);
}

let browser;
let server;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'kivora-book-'));
  prebuiltSite(join(work, 'www', 'group'), {
    config: { title: 'Los tres', subtitle: 'verano de 2022', meSender: 'Luis', defaultSkin: 'classic', dedication: 'Para Ana y Marta, por aquel verano.' },
    messages: groupChat(),
    mediaFiles: [PHOTO, LARGE, TURNED, 'rota.jpg', 'nota.opus'],
  }, {
    [PHOTO]: makePng(640, 400, [30, 90, 160]),
    [LARGE]: makePng(3000, 2000, [160, 60, 40]),
    [TURNED]: turnedJpeg(work),
    'rota.jpg': Buffer.from('not a picture'),
    'nota.opus': Buffer.alloc(0),
  });
  prebuiltSite(join(work, 'www', 'long'), {
    config: { title: 'Largo', meSender: 'Luis' },
    messages: longChat(30000),
    mediaFiles: [],
  });
  prebuiltSite(join(work, 'www', 'months'), { config: { title: 'Cuarenta meses', meSender: 'Luis' }, messages: manyMonths(), mediaFiles: [] });
  cpSync(dist, join(work, 'www', 'plain'), { recursive: true });
  server = await serveFolder(join(work, 'www'));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

async function openChat(site, settings, importZip) {
  const context = await browser.newContext({ viewport: { width: 900, height: 800 } });
  if (settings) await context.addInitScript((value) => localStorage.setItem('kivorachat.settings.v1', value), JSON.stringify(settings));
  // Headless Chromium has no print dialog: a call of window.print() would hold the page in a print
  // that never ends. The call is counted, and page.pdf() prints the page as that dialog would.
  await context.addInitScript(() => {
    window.__prints = 0;
    window.print = () => {
      window.__prints += 1;
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}${site}/index.html`);
  if (importZip) {
    await page.setInputFiles('.import-drop input', { name: 'export.zip', mimeType: 'application/zip', buffer: importZip });
    await page.click('.me-prompt .skin-option:has-text("Yo")');
    await page.waitForSelector('.me-prompt', { state: 'detached' });
  } else {
    await page.click('.welcome-enter');
  }
  await page.click('.chat-header .hbtn.info');
  await page.click('.info-sheet .book-open');
  await page.waitForSelector('.book-sheet');
  return { page, errors, close: () => context.close() };
}

/** axe-core's findings on the book sheet, one line per element. */
async function axeViolations(page) {
  await page.evaluate(AXE_SOURCE);
  return page.evaluate(() => window.axe.run('.book-sheet', { resultTypes: ['violations'] })
    .then((r) => r.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`))));
}

/** The text of each page; in reading order rather than laid out when `layout` is false (right-to-left runs stay whole). */
const pdfText = (file, layout = true) =>
  execFileSync('pdftotext', [...(layout ? ['-layout'] : []), file, '-'], { encoding: 'utf8' }).split('\f').slice(0, -1);
const pdfInfo = (file) => execFileSync('pdfinfo', [file], { encoding: 'utf8' });

/** Width, height and horizontal dpi of every image in the PDF, as pdfimages lists them. */
const pdfImages = (file) => execFileSync('pdfimages', ['-list', file], { encoding: 'utf8' })
  .split('\n').slice(2).filter((line) => line.trim() !== '')
  .map((line) => line.trim().split(/\s+/))
  .filter((cols) => cols[2] === 'image')
  .map((cols) => ({ width: Number(cols[3]), height: Number(cols[4]), dpi: Number(cols[12]) }));

/** The page size pdfinfo gives, within half a point of `width` × `height` and with poppler's name for it. */
function assertPageSize(info, width, height, name) {
  const size = /Page size:\s+([\d.]+) x ([\d.]+) pts \((\w+)\)/.exec(info);
  assert.ok(size, info);
  assert.ok(Math.abs(Number(size[1]) - width) < 0.5 && Math.abs(Number(size[2]) - height) < 0.5, size[0]);
  assert.equal(size[3], name);
}

/** The PDF of the book as the browser's print makes it. */
async function printed(page, name) {
  const file = join(shots ?? work, `${name}.pdf`);
  if (shots) mkdirSync(shots, { recursive: true });
  await page.emulateMedia({ media: 'print' });
  await page.pdf({ path: file, preferCSSPageSize: true });
  await page.emulateMedia({ media: 'screen' });
  return file;
}

/** The colour at a point of a page, rendered small by pdftoppm. */
function pixel(file, pageNumber, x, y) {
  const out = join(work, `px-${pageNumber}`);
  execFileSync('pdftoppm', ['-r', '20', '-f', String(pageNumber), '-l', String(pageNumber), '-singlefile', file, out]);
  const ppm = readFileSync(`${out}.ppm`);
  // P6 header: magic, width, height, maxval, each followed by one white-space byte.
  const fields = ppm.toString('latin1', 0, 40).split(/\s+/);
  const width = Number(fields[1]);
  const headerLength = ppm.indexOf(fields[3], ppm.indexOf(fields[2], 3) + fields[2].length) + fields[3].length + 1;
  const at = headerLength + (y * width + x) * 3;
  return [ppm[at], ppm[at + 1], ppm[at + 2]];
}

function picture(file, name, pages) {
  if (!shots) return;
  for (const n of pages) {
    execFileSync('pdftoppm', ['-png', '-r', '80', '-f', String(n), '-l', String(n), '-singlefile', file, join(shots, `${name}-p${n}`)]);
  }
}

async function makeBook(page) {
  const prints = await page.evaluate(() => window.__prints);
  await page.click('.book-make');
  await page.waitForSelector('.book-printed');
  assert.equal(await page.evaluate(() => window.__prints), prints + 1);
  return Number(await page.getAttribute('.book-print', 'data-pages'));
}

/** Each month's contents line and the page whose first line is that month's chapter title. */
function chaptersOf(pages, titles) {
  const contents = pages.find((text) => /^\s*(Índice|Contents)/.test(text));
  assert.ok(contents, 'a contents page');
  return titles.map((title) => {
    const line = new RegExp(`${title}\\s+(\\d+)\\s*$`, 'im').exec(contents);
    assert.ok(line, `a contents line for ${title}`);
    const starts = pages.flatMap((text, i) => (text.trimStart().startsWith(title) ? [i + 1] : []));
    return { title, listed: Number(line[1]), starts };
  });
}

const CHROME = ['Buscar', 'Información del chat', 'Hacer un libro', 'Un libro de este chat', 'Hacer el libro', 'Entrar', 'Enlaces', 'Estadísticas', 'Páginas hechas'];

describe('the book of a pre-built page', () => {
  it('prints an A5 book in a light palette: cover, contents that give the chapters\' pages, every message', async () => {
    const { page, errors, close } = await openChat('group', { skin: 'classic', palette: 'claro' });
    try {
      // The choices as they open: A5, the whole chat (only months that have messages), photos, Spanish.
      assert.equal(await page.$eval('input[name="book-size"]:checked', (el) => el.value), 'a5');
      assert.deepEqual(await page.$$eval('.book-from option', (o) => o.map((e) => e.textContent)),
        ['junio de 2022', 'julio de 2022', 'septiembre de 2022']);
      assert.equal(await page.inputValue('.book-to'), '2022-09');
      assert.equal(await page.isChecked('.book-photos input'), true);
      assert.equal(await page.$eval('input[name="book-lang"]:checked', (el) => el.value), 'es');
      assert.deepEqual(await axeViolations(page), []);

      const count = await makeBook(page);
      // A run of one sender's messages that goes on over a page says whose it is again at the top.
      const opening = await page.$$eval('.book-page > .book-msg.in:first-child', (rows) => rows.map((row) => row.querySelector('.book-sender')?.textContent ?? null));
      assert.ok(opening.length > 0, 'some page opens with an incoming message');
      assert.ok(opening.every((name) => SENDERS.includes(name)), JSON.stringify(opening));
      // The chat screen stays as it was: the layout is only for the print.
      assert.equal(await page.isVisible('.book-print'), false);
      await page.emulateMedia({ media: 'print' });
      const turned = await page.$eval(`img[data-name="${TURNED}"]`, (img) => img.getBoundingClientRect().toJSON());
      assert.ok(turned.height > turned.width * 1.5, `printed upright as its EXIF says: ${JSON.stringify(turned)}`);
      const file = await printed(page, 'book-a5-light');
      const info = pdfInfo(file);
      assertPageSize(info, 419.53, 595.28, 'A5');
      assert.match(info, /Title:\s+Los tres\n/);
      assert.match(info, new RegExp(`Pages:\\s+${count}\\n`));
      const pages = pdfText(file);
      assert.equal(pages.length, count);

      assert.match(pages[0], /Los tres/);
      assert.match(pages[0], /verano de 2022/);
      for (const name of SENDERS) assert.match(pages[0], new RegExp(`\\b${name}\\b`));
      assert.match(pages[0], /junio de 2022 – septiembre de 2022/);
      assert.match(pages[0], /Para Ana y Marta, por aquel\s+verano\./);
      for (const chapter of chaptersOf(pages, ['Junio de 2022', 'Julio de 2022', 'Septiembre de 2022'])) {
        assert.deepEqual(chapter.starts, [chapter.listed], chapter.title);
      }
      assert.ok(!pages.some((text) => /Agosto de 2022/.test(text)), 'no chapter for a month without messages');
      const all = pages.join('\n');
      assert.match(all, /PRIMER-MENSAJE del grupo/);
      // The letter longer than a page prints whole, over pages of its own.
      const letter = [pages.findIndex((text) => text.includes('INICIO-LARGO')), pages.findIndex((text) => text.includes('FIN-LARGO'))];
      assert.ok(letter[0] > 0 && letter[1] > letter[0], JSON.stringify(letter));
      assert.match(all, /ÚLTIMO-MENSAJE, buenas noches/);
      assert.match(all, /20 de julio de 2022/);
      assert.match(all, /Se eliminó este mensaje\./);
      assert.match(all, /¿Dónde cenamos\?/);
      assert.match(all, /Puerta del Sol/);
      assert.match(all, /Videollamada grupal perdida/);
      assert.match(all, /1 voto\b/);
      assert.match(all, /Nota de voz/);
      assert.match(all, /Menú de la cena\.pdf/);
      assert.match(all, /こんにちは、元気ですか？ 😀👍🏽🇪🇸/);
      assert.match(pdfText(file, false).join('\n'), /مرحبا بكم جميعا/);
      assert.match(all, /No se pudo leer la imagen:\s+rota\.jpg/);
      // Three photos, none embedded above 300 dpi: the large one is made smaller, the others keep their size.
      const images = pdfImages(file);
      assert.equal(images.length, 3, JSON.stringify(images));
      assert.ok(images.every((image) => image.dpi <= 301), JSON.stringify(images));
      assert.ok(images.some((image) => image.width > 1000 && image.width < 3000), JSON.stringify(images));
      for (const chrome of CHROME) assert.ok(!all.includes(chrome), `no "${chrome}" from the chat screen`);
      // Page numbers in the footer, none on the cover.
      assert.match(pages[1], /\n\s+2\s*$/);
      assert.doesNotMatch(pages[0], /\n\s+1\s*$/);
      // The palette's chat colour fills the pages (printed, not dropped as a background).
      assert.deepEqual(pixel(file, 3, 1, 1), [0xec, 0xe5, 0xdd]);
      picture(file, 'book-a5-light', [2, 4]);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  it('prints an A4 book in English in a dark palette, and a Letter book of one month without photos', async () => {
    const { page, errors, close } = await openChat('group', { skin: 'classic', palette: 'oscuro' });
    try {
      assert.deepEqual(await axeViolations(page), []);
      await page.check('input[name="book-size"][value="a4"]');
      await page.check('input[name="book-lang"][value="en"]');
      const count = await makeBook(page);
      const file = await printed(page, 'book-a4-dark');
      const info = pdfInfo(file);
      assertPageSize(info, 595.28, 841.89, 'A4');
      assert.match(info, new RegExp(`Pages:\\s+${count}\\n`));
      const pages = pdfText(file);
      for (const chapter of chaptersOf(pages, ['June 2022', 'July 2022', 'September 2022'])) {
        assert.deepEqual(chapter.starts, [chapter.listed], chapter.title);
      }
      assert.match(pages.join('\n'), /This message was deleted/);
      assert.match(pages.join('\n'), /July 20, 2022/);
      assert.deepEqual(pixel(file, 3, 1, 1), [0x0b, 0x14, 0x1a]);
      picture(file, 'book-a4-dark', [2, 4]);

      await page.check('input[name="book-size"][value="letter"]');
      await page.selectOption('.book-from', '2022-07');
      await page.selectOption('.book-to', '2022-07');
      await page.uncheck('.book-photos input');
      const letterCount = await makeBook(page);
      const letter = await printed(page, 'book-letter');
      assertPageSize(pdfInfo(letter), 612, 792, 'letter');
      assert.match(pdfInfo(letter), new RegExp(`Pages:\\s+${letterCount}\\n`));
      const letterPages = pdfText(letter);
      assert.match(letterPages[0], /July 2022/);
      const text = letterPages.join('\n');
      assert.ok(!/June 2022|September 2022|PRIMER-MENSAJE|ÚLTIMO-MENSAJE/.test(text), 'only July is printed');
      assert.match(text, /📷 Photo|Photo/);
      assert.equal(await page.$$eval('.book-print img', (imgs) => imgs.length), 0);
      assert.deepEqual(pdfImages(letter), []);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});

describe('contents longer than a page', () => {
  it('runs over two pages, and still gives each chapter its page', async () => {
    const { page, errors, close } = await openChat('months');
    try {
      const count = await makeBook(page);
      const file = await printed(page, 'book-months');
      assert.match(pdfInfo(file), new RegExp(`Pages:\\s+${count}\\n`));
      const pages = pdfText(file);
      const listed = [...pages[1].matchAll(/de (\d{4})\s+(\d+)\s*$/gm), ...pages[2].matchAll(/de (\d{4})\s+(\d+)\s*$/gm)];
      assert.equal(listed.length, 40, 'forty contents lines over pages 2 and 3');
      assert.ok(!/Enero de 2019/.test(pages[2]) && /Abril de 2022/.test(pages[2]), 'the contents go on on page 3');
      const starts = pages.flatMap((text, i) => (/^\s*\p{Lu}\p{Ll}+ de \d{4}\n/u.test(text) && i > 2 ? [i + 1] : []));
      assert.deepEqual(listed.map((line) => Number(line[2])), starts);
      assert.equal(starts[0], 4);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});

describe('the book of an imported export', () => {
  it('prints the export\'s messages with its photo from the archive, on the reader\'s own side', async () => {
    const { page, errors, close } = await openChat('plain', null, makeExportZip());
    try {
      const count = await makeBook(page);
      // The own side is the reader's: "Yo" was chosen, and the book knows it.
      assert.equal(await page.$$eval('.book-msg.out .book-text', (els) => els.some((el) => el.textContent.startsWith('Igualmente'))), true);
      const file = await printed(page, 'book-import');
      assert.match(pdfInfo(file), new RegExp(`Pages:\\s+${count}\\n`));
      const all = pdfText(file, false).join('\n');
      // pdftotext gives a colour emoji as a word of its own, wherever it sits on the line.
      assert.match(all, /¡Feliz San Valentín!/);
      assert.match(all, /💚/);
      assert.match(all, /buenas noches/);
      // pdftotext joins the name where the line broke it, after its hyphen, and drops the hyphen.
      assert.match(all, /Archivo no encontrado: 00000012-PHOTO-2024-02-?\s*15\.jpg/);
      for (const chrome of CHROME) assert.ok(!all.includes(chrome), `no "${chrome}" from the chat screen`);
      assert.match(all, /Multimedia no incluida en la exportación/);
      assert.equal(pdfImages(file).length, 1);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});

describe('a long chat', () => {
  it('reports the pages it has made and stops when cancelled, leaving nothing to print', async () => {
    const { page, errors, close } = await openChat('long');
    try {
      await page.click('.book-make');
      await page.waitForFunction(() => Number(document.querySelector('.book-progress')?.dataset.pages) > 2);
      if (shots) await page.screenshot({ path: join(shots, 'book-sheet-making.png') });
      await page.click('.book-cancel');
      await page.waitForSelector('.book-cancelled');
      assert.equal(await page.$('.book-print'), null);
      assert.equal(await page.$eval('html', (el) => el.classList.contains('book-present')), false);
      assert.equal(await page.isEnabled('.book-make'), true);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});
