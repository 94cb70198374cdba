// A chat long enough to reach the page in pieces, in the real desktop app: the first rows show while
// the rest arrive, and then every message and day is there once, searchable and reachable by a jump.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchApp, packMemory } from '../lib/app.mjs';

// 90 messages a day, so that the pieces (the first 200 messages, then 2,000 at a time) end mid-day.
const PER_DAY = 90;
const COUNT = 4590;
const pad = (n) => String(n).padStart(2, '0');

function conversation() {
  const messages = [];
  for (let i = 0; i < COUNT; i++) {
    const day = Math.floor(i / PER_DAY);
    const date = new Date(Date.UTC(2021, 0, 1 + day * 3)).toISOString().slice(0, 10);
    const minute = i % PER_DAY;
    const text = i === COUNT - 1 ? 'la última palabra' : `mensaje ${i}`;
    messages.push({ id: i, ts: `${date}T${pad(8 + Math.floor(minute / 60))}:${pad(minute % 60)}:00`, sender: i % 3 ? 'Ana' : 'Luis', kind: 'text', text });
  }
  return { messages };
}

const { messages } = conversation();
const days = new Set(messages.map((m) => m.ts.slice(0, 10)));
let app;
let memory;

before(async () => {
  memory = await packMemory({
    manifest: { title: 'Largo', displayName: 'Luis', meSender: 'Ana', participants: ['Ana', 'Luis'] },
    chat: { messages },
  });
  app = await launchApp({ env: { LANG: 'es_ES.UTF-8', LANGUAGE: 'es_ES', KIVORA_TEST_OPEN_FILE: memory } });
  await app.until(() => document.querySelector('.kv-open') !== null, 'the home screen');
});

after(async () => {
  await app?.dispose();
});

describe('a chat handed over in pieces', () => {
  it('shows the first rows, then holds every message and each day separator once, drawing only rows near view', async () => {
    await app.script(() => document.querySelector('.kv-open').click());
    await app.until(() => document.querySelector('#m0') !== null, 'the first rows');
    await app.until((last) => document.getElementById(last) !== null, 'the last message', `m${COUNT - 1}`);
    const drawn = await app.script(() => {
      const messages = [...document.querySelectorAll('.day-rows > *')];
      return {
        messages: messages.length,
        rows: document.querySelectorAll('.messages .row').length,
        ids: [...document.querySelectorAll('.date-sep')].map((el) => el.id),
        order: messages.every((row, i) => row.id === `m${i}`),
      };
    });
    assert.equal(drawn.messages, COUNT);
    assert.ok(drawn.order, 'messages in stored order');
    assert.ok(drawn.rows > 0 && drawn.rows < COUNT, `rows drawn near the top only (${drawn.rows})`);
    assert.deepEqual(drawn.ids, [...days].map((day) => `day-${day}`));
  });

  it('finds and flashes a message of the last piece, and jumps to its month', async () => {
    await app.script(() => document.querySelector('.header-actions .hbtn[aria-label="Buscar"]').click());
    const field = await app.driver.findElement({ css: '.searchbar input' });
    await app.until(() => document.activeElement === document.querySelector('.searchbar input'), 'the field to take the focus');
    await field.sendKeys('ultima');
    await app.until(() => document.querySelector('.search-count').textContent === '1/1', 'one hit');
    await app.until((last) => document.getElementById(last).classList.contains('flash'), 'the hit to flash', `m${COUNT - 1}`);
    await app.until((last) => {
      const body = document.querySelector('.chat-body').getBoundingClientRect();
      const el = document.getElementById(last).getBoundingClientRect();
      return el.height > 0 && el.top >= body.top && el.bottom <= body.bottom;
    }, 'the hit in view', `m${COUNT - 1}`);
    await field.sendKeys('\uE00C');
    await app.script(() => document.querySelector('.header-actions .hbtn[aria-label="Ir a fecha"]').click());
    const first = [...days][0];
    await app.script(() => document.querySelector('.datenav-month').click());
    await app.until((id) => {
      const body = document.querySelector('.chat-body').getBoundingClientRect();
      const el = document.getElementById(id).getBoundingClientRect();
      return el.height > 0 && el.top >= body.top - 1 && el.bottom <= body.bottom + 1;
    }, 'the first month in view', `day-${first}`);
  });
});

describe('a chat whose pieces stop coming', () => {
  let cut;
  before(async () => {
    cut = await launchApp({ env: { LANG: 'es_ES.UTF-8', LANGUAGE: 'es_ES', KIVORA_TEST_OPEN_FILE: memory } });
    await cut.until(() => document.querySelector('.kv-open') !== null, 'the home screen');
  });
  after(async () => {
    await cut?.dispose();
  });

  it('keeps what came and says the rest is missing when the pieces stop coming', async () => {
    // The host serves commands side by side, and the page may ask for the first piece before its first
    // rows are drawn (an import first copies the file and writes the library). So the page's first ask
    // for a piece closes the memory instead, and goes to the host only once the close is done: the host
    // then refuses it, as it does for a memory closed under a chat still filling.
    await cut.script(() => {
      const handler = window.webkit.messageHandlers.kivora;
      const post = handler.postMessage.bind(handler);
      let closed = null;
      handler.postMessage = (message) => {
        if (!message.startsWith('chat_messages\n')) return post(message);
        const { id } = JSON.parse(message.slice(message.indexOf('\n') + 1));
        closed ??= post(`close_kivora\n${JSON.stringify({ id })}`);
        return closed.then(() => post(message));
      };
      document.querySelector('.kv-open').click();
    });
    await cut.until(() => document.querySelector('.arrival-cut-short') !== null, 'the notice that the rest is missing');
    // The open result brought the first 200 messages; no piece after them came.
    await cut.until(() => document.getElementById('m199') !== null, 'the messages that came');
    const shown = await cut.script(() => {
      const notice = document.querySelector('.arrival-cut-short');
      const box = notice.getBoundingClientRect();
      return {
        text: notice.textContent,
        role: notice.getAttribute('role'),
        afterTheList: document.querySelector('.messages').nextElementSibling === notice,
        visible: box.height > 0 && box.width > 0,
        messages: document.querySelectorAll('.day-rows > *').length,
      };
    });
    assert.equal(shown.text, 'No se pudo cargar el resto de la conversación. Vuelve a abrir el kivora para intentarlo de nuevo.');
    assert.equal(shown.role, 'alert');
    assert.ok(shown.afterTheList && shown.visible, 'shown after the last message that came');
    assert.equal(shown.messages, 200, 'the messages that came are kept');
  });
});
