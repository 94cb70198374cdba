// Messages that the export only names, in the real desktop web view: deleted and awaited messages,
// calls, shared places, polls, view-once media and a left-out document, drawn as the phone draws
// them; the map opening in the default browser; search finding a poll's option; and text in every
// script the viewer supports drawn with real glyphs. Screenshots, light and dark, go to
// KIVORA_ARTIFACTS_DIR (default build/e2e-artifacts/kinds).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchApp, packMemory, ROOT, waitFor } from '../lib/app.mjs';
import { axeViolations } from '../lib/axe.mjs';
import { boxedCharacters, readsRightToLeft, SCRIPT_SAMPLES, UNASSIGNED } from '../lib/glyphs.mjs';

const ARTIFACTS = path.resolve(process.env.KIVORA_ARTIFACTS_DIR ?? path.join(ROOT, 'build', 'e2e-artifacts', 'kinds'));
const MAP = 'https://maps.google.com/?q=40.4168,-3.7038';
const omitted = (fields) => ({ fileName: '', mediaKey: null, kind: 'unknown', omitted: true, ...fields });

function conversation() {
  const at = (minute) => `2023-05-06T18:${String(minute).padStart(2, '0')}:00`;
  const messages = [
    { id: 1, ts: at(0), sender: 'Ana', kind: 'text', text: 'the plan for tonight' },
    { id: 2, ts: at(1), sender: 'Ana', kind: 'text', deleted: true },
    { id: 3, ts: at(2), sender: 'Me', kind: 'text', deleted: true },
    { id: 4, ts: at(3), sender: 'Ana', kind: 'text', location: { lat: 40.4168, lng: -3.7038, name: 'Café Central', url: MAP } },
    { id: 5, ts: at(4), sender: 'Me', kind: 'text', location: { lat: -33.8688197, lng: 151.2092955, url: 'https://maps.google.com/?q=-33.8688197,151.2092955' } },
    { id: 6, ts: at(5), sender: 'Ana', kind: 'text', poll: { question: 'Where do we eat?', options: [{ text: 'Pizza', votes: 3 }, { text: 'Sushi', votes: 1 }] } },
    { id: 7, ts: at(6), sender: 'Ana', kind: 'text', call: { media: 'voice', missed: true, group: false } },
    { id: 8, ts: at(7), sender: 'Me', kind: 'text', call: { media: 'video', missed: false, group: true } },
    { id: 9, ts: at(8), sender: 'Ana', kind: 'media', attachment: omitted({ kind: 'image', viewOnce: true }) },
    { id: 10, ts: at(9), sender: 'Ana', kind: 'text', waiting: true },
    { id: 11, ts: at(10), sender: 'Me', kind: 'media', attachment: omitted({ kind: 'document', title: 'Budget 2023.pdf' }) },
  ];
  Object.values(SCRIPT_SAMPLES).forEach((text, i) => messages.push({ id: 20 + i, ts: at(20 + i), sender: i % 2 ? 'Me' : 'Ana', kind: 'text', text }));
  return { messages };
}

let app;

before(async () => {
  const memory = await packMemory({
    manifest: { title: 'Ana', displayName: 'Ana', meSender: 'Me', participants: ['Me', 'Ana'] },
    chat: conversation(),
  });
  app = await launchApp({ env: { LANG: 'en_US.UTF-8', LANGUAGE: 'en_US', KIVORA_TEST_OPEN_FILE: memory } });
  await app.driver.manage().window().setRect({ width: 900, height: 1000 });
  await app.until(() => document.querySelector('.kv-open') !== null, 'the home screen');
  await app.script(() => document.querySelector('.kv-open').click());
  await app.until(() => document.querySelector('#m26') !== null, 'the whole conversation');
});

after(async () => {
  await app?.dispose();
});

async function keepShot(name) {
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  fs.writeFileSync(path.join(ARTIFACTS, `webkit-${name}.png`), Buffer.from(await app.driver.takeScreenshot(), 'base64'));
}

async function click(selector) {
  await app.until((s) => document.querySelector(s) !== null, selector, selector);
  await app.script((s) => document.querySelector(s).click(), selector);
}

describe('each kind as the phone shows it', () => {
  it('draws every kind in its bubble on its sender\'s side', async () => {
    const seen = await app.script(() => {
      const text = (selector) => document.querySelector(selector)?.textContent ?? null;
      const side = (id) => document.getElementById(id).className;
      return {
        deleted: [text('#m2 .bubble > .deleted'), text('#m3 .bubble > .deleted'), getComputedStyle(document.querySelector('#m2 .deleted')).fontStyle],
        place: [text('#m4 .location-card .location-name'), document.querySelector('#m4 .location-card a').getAttribute('href'), text('#m5 .location-name')],
        poll: [text('#m6 .poll .poll-question'), [...document.querySelectorAll('#m6 .poll-option')].map((o) => o.textContent),
          [...document.querySelectorAll('#m6 .poll-fill')].map((fill) => Math.round(fill.getBoundingClientRect().width / fill.parentElement.getBoundingClientRect().width * 100))],
        calls: [text('#m7 .call-chip'), side('m7'), text('#m8 .call-chip'), side('m8')],
        viewOnce: text('#m9 .view-once'),
        waiting: [text('#m10 .waiting-text'), document.querySelector('#m10 .bubble').className],
        document: text('#m11 .media-missing'),
      };
    });
    assert.deepEqual(seen.deleted, ['🚫This message was deleted', '🚫You deleted this message', 'italic']);
    assert.deepEqual(seen.place, ['Café Central', MAP, '-33.86882, 151.20930']);
    assert.deepEqual(seen.poll, ['Where do we eat?', ['Pizza3', 'Sushi1'], [75, 25]]);
    assert.deepEqual(seen.calls, ['📞Missed voice call', 'row in', '🎥Group video call', 'row out']);
    assert.equal(seen.viewOnce, '1View once photo');
    assert.deepEqual(seen.waiting, ['Waiting for this message. This may take a while.', 'bubble in waiting']);
    assert.equal(seen.document, '📄 Budget 2023.pdf📎 Media not included in the export');
    await keepShot('kinds-light');
  });

  it('draws the text of every script with real glyphs, each in its own direction', async () => {
    const texts = Object.values(SCRIPT_SAMPLES);
    const [boxed, reference] = await Promise.all([
      app.script(boxedCharacters, { texts, selector: '#m20 .text' }),
      // The measurement itself: characters no face has are found boxed.
      app.script(boxedCharacters, { texts: [UNASSIGNED], selector: '#m20 .text' }),
    ]);
    assert.deepEqual(Object.fromEntries(Object.keys(SCRIPT_SAMPLES).map((script, i) => [script, boxed[i]])),
      Object.fromEntries(Object.keys(SCRIPT_SAMPLES).map((script) => [script, ''])));
    assert.deepEqual(reference, [UNASSIGNED]);
    // A Hebrew line ends at its left, final stop included; a Chinese one at its right.
    assert.deepEqual(await Promise.all(['#m24 .text', '#m20 .text'].map((selector) => app.script(readsRightToLeft, { selector }))), [true, false]);
    await app.script(() => document.getElementById('m26').scrollIntoView({ block: 'end' }));
    await keepShot('scripts');
  });

  it('opens the map of a shared place in the default browser, and the app stays where it was', async () => {
    await app.driver.findElement({ css: '#m4 a.location-link' }).click();
    await waitFor(() => app.openedUris().includes(MAP), 'the default browser to be asked for the map');
    assert.equal((await app.driver.getAllWindowHandles()).length, 1);
    assert.equal(await app.driver.getCurrentUrl(), 'app://localhost/index.html');
  });

  it('finds a poll\'s option and marks it', async () => {
    await click('.hbtn[aria-label="Search"]');
    await app.until(() => document.querySelector('.searchbar input') !== null, 'the search field');
    await app.driver.findElement({ css: '.searchbar input' }).sendKeys('sushi');
    await app.until(() => document.querySelector('.search-count')?.textContent === '1/1', 'one hit');
    await app.until(() => document.querySelector('#m6 .poll-option-text mark')?.textContent === 'Sushi', 'the option marked');
    await click('.search-close');
  });

  it('reads well in a light and a dark palette', async () => {
    const run = (fn, ...args) => app.asyncScript(fn, ...args);
    await app.script(() => { document.querySelector('.chat-body').scrollTop = 0; });
    assert.deepEqual(await axeViolations(run, '.messages'), []);
    await click('.hbtn[aria-label="Customize"]');
    await click('.palette-dot[title="Oscuro"]');
    await app.until(() => document.querySelector('.palette-dot.active')?.title === 'Oscuro', 'the dark palette');
    await click('.sheet-actions .btn-secondary');
    assert.deepEqual(await axeViolations(run, '.messages'), []);
    await keepShot('kinds-dark');
  });
});
