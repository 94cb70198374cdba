// The desktop shell end to end: window, bridge, memory commands, media scheme, scoped file access, dialogs
// under automation, navigation policy and persistent web storage.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { launchApp, packMemory, tempDir, TEST_MASTER_KEY, waitFor } from '../lib/app.mjs';

const JPEG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0xff, 0xd9]);
const MANIFEST = { title: 'Prueba', displayName: 'Ana', dateRange: { from: '2020-01-01', to: '2020-02-01' } };
const CHAT = { messages: [{ id: 1, text: 'hola' }] };

const outside = tempDir('kivora-outside-');
const picked = path.join(outside, 'picked.kivora');
const secret = path.join(outside, 'secret.txt');
fs.writeFileSync(secret, 'not for the page');

let memory;
let app;

before(async () => {
  memory = await packMemory({ manifest: MANIFEST, chat: CHAT, media: { 'IMG 001.JPG': JPEG, 'notes.txt': 'hola' } });
  fs.copyFileSync(memory, picked);
  app = await launchApp({ args: [memory], env: { KIVORA_TEST_OPEN_FILE: picked, KIVORA_TEST_ASK: 'yes' } });
});

after(async () => {
  await app?.dispose();
});

describe('window', () => {
  test('is titled KivoraChat and opens at 800 x 600', async () => {
    assert.equal(await app.driver.getTitle(), 'KivoraChat');
    const size = await app.script(() => [window.innerWidth, window.innerHeight]);
    assert.deepEqual(size, [800, 600]);
    assert.equal(await app.driver.getCurrentUrl(), 'app://localhost/index.html');
  });

  test('paints on the CPU where there is no GPU render node, and only there', () => {
    const [webProcess] = app.webProcessPids();
    assert.ok(webProcess, 'the web process');
    const environment = fs.readFileSync(`/proc/${webProcess}/environ`, 'utf8').split('\0');
    const gpu = fs.existsSync('/dev/dri') && fs.readdirSync('/dev/dri').some((name) => name.startsWith('renderD'));
    assert.equal(environment.includes('WEBKIT_SKIA_ENABLE_CPU_RENDERING=1'), !gpu);
  });
});

describe('bridge', () => {
  test('a command round trip resolves with the parsed JSON result', async () => {
    assert.deepEqual(await app.invoke('path.join', { parts: ['kivoras', 'a', '..', 'index.json'] }), {
      ok: true,
      value: 'kivoras/index.json',
    });
    const dir = await app.invoke('path.app_local_data_dir');
    assert.deepEqual(dir, { ok: true, value: app.dataDir });
  });

  test('typed arrays travel as arrays of integers', async () => {
    const bytes = [...fs.readFileSync(memory)];
    const result = await app.asyncScript(
      (data) =>
        window.kivoraHost.invoke('open_kivora', { data: new Uint8Array(data) }).then((r) => r.manifest.title),
      bytes,
    );
    assert.equal(result, 'Prueba');
  });

  test('unknown commands are rejected with a text and run nothing', async () => {
    for (const cmd of ['no_such_command', 'fs.rename', 'dialog.message', 'OPEN_KIVORA', '']) {
      const result = await app.invoke(cmd, { path: 'e2e-files/should-not-exist' });
      assert.equal(result.ok, false, cmd);
      assert.equal(typeof result.error, 'string');
    }
    assert.deepEqual(await app.invoke('no_such_command'), { ok: false, error: 'command no_such_command not allowed' });
    assert.equal(fs.existsSync(path.join(app.dataDir, 'e2e-files', 'should-not-exist')), false);
  });

  test('arguments of the wrong type are refused before the command runs', async () => {
    const result = await app.invoke('fs.write_text_file', { path: 42, contents: 'x' });
    assert.equal(result.ok, false);
    assert.match(result.error, /path/);
  });

  test('app.startup_file gives the command-line file once; the page reads and copies it', async () => {
    // The page asks at start-up and imports the file into its library, which needs the read grant.
    const id = (await app.invoke('open_kivora_path', { path: memory })).value.id;
    const copy = path.join(app.dataDir, 'kivoras', `${id}.kivora`);
    await waitFor(() => fs.existsSync(copy), 'the library copy');
    assert.equal(fs.readFileSync(copy).equals(fs.readFileSync(memory)), true);
    assert.deepEqual(await app.invoke('app.startup_file'), { ok: true, value: null });
  });
});

describe('memory commands and media scheme', () => {
  let opened;

  test('open_kivora_path returns the open result', async () => {
    const result = await app.invoke('open_kivora_path', { path: memory });
    assert.equal(result.ok, true, result.error);
    opened = result.value;
    assert.match(opened.id, /^[0-9a-f]{16}$/);
    const keys = await app.asyncScript(
      (file) => window.kivoraHost.invoke('open_kivora_path', { path: file }).then((r) => Object.keys(r)),
      memory,
    );
    assert.deepEqual(keys, ['id', 'manifest', 'chat', 'media', 'themes']);
    assert.deepEqual(opened.manifest, MANIFEST);
    assert.deepEqual(opened.chat, CHAT);
    assert.deepEqual(opened.media, ['IMG 001.JPG', 'notes.txt']);
    assert.deepEqual(opened.themes, []);
  });

  test('bad files reject with the exact host text', async () => {
    const dir = tempDir();
    const notKivora = path.join(dir, 'not.kivora');
    fs.writeFileSync(notKivora, Buffer.alloc(200, 0x41));
    const short = path.join(dir, 'short.kivora');
    fs.writeFileSync(short, 'KVRA');
    const wrongKey = await packMemory(
      { manifest: MANIFEST, chat: CHAT },
      { key: TEST_MASTER_KEY.replace(/^00/, 'ff') },
    );
    const cases = [
      [notKivora, 'no es un .kivora (magic)'],
      [short, 'archivo truncado (header)'],
      [wrongKey, 'llave incorrecta o archivo corrupto'],
      [path.join(dir, 'missing.kivora'), 'no se pudo leer el archivo: No such file or directory (os error 2)'],
    ];
    for (const [file, text] of cases) {
      assert.deepEqual(await app.invoke('open_kivora_path', { path: file }), { ok: false, error: text }, file);
    }
  });

  test('media are served with exactly one Content-Type', async () => {
    const photo = await app.fetch(`kivora://localhost/${opened.id}/IMG%20001.JPG`);
    assert.equal(photo.status, 200);
    assert.deepEqual(photo.headers, [['content-type', 'image/jpeg']]);
    assert.equal(photo.size, JPEG.length);
    const notes = await app.fetch(`kivora://localhost/${opened.id}/notes.txt`);
    assert.deepEqual([notes.status, notes.text], [200, 'hola']);
    assert.deepEqual(notes.headers, [['content-type', 'text/plain; charset=utf-8']]);
  });

  test('unknown names, upper-case ids and closed memories answer 404 with no headers', async () => {
    const urls = [
      `kivora://localhost/${opened.id}/IMG%20002.JPG`,
      `kivora://localhost/${opened.id.toUpperCase()}/IMG%20001.JPG`,
      `kivora://localhost/0000000000000000/IMG%20001.JPG`,
    ];
    for (const url of urls) {
      assert.deepEqual(await app.fetch(url), { status: 404, headers: [], size: 0, text: '' }, url);
    }
    assert.deepEqual(await app.invoke('close_kivora', { id: opened.id }), { ok: true, value: null });
    const closed = await app.fetch(`kivora://localhost/${opened.id}/IMG%20001.JPG`);
    assert.deepEqual(closed, { status: 404, headers: [], size: 0, text: '' });
  });
});

describe('scoped file access', () => {
  test('reads and writes inside the data folder, atomically', async () => {
    assert.deepEqual(await app.invoke('fs.mkdir', { path: 'e2e-files/deep/er', recursive: true }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('fs.write_text_file', { path: 'e2e-files/list.json', contents: '[]' }), {
      ok: true,
      value: null,
    });
    assert.equal(fs.readFileSync(path.join(app.dataDir, 'e2e-files', 'list.json'), 'utf8'), '[]');
    assert.deepEqual(await app.invoke('fs.read_text_file', { path: 'e2e-files/list.json' }), { ok: true, value: '[]' });
    const absolute = path.join(app.dataDir, 'e2e-files', 'list.json');
    assert.deepEqual(await app.invoke('fs.exists', { path: absolute }), { ok: true, value: true });
    assert.deepEqual(await app.invoke('fs.write_file', { path: 'e2e-files/bytes.bin', data: 'AAEC/w==' }), { ok: true, value: null });
    assert.deepEqual([...fs.readFileSync(path.join(app.dataDir, 'e2e-files', 'bytes.bin'))], [0, 1, 2, 255]);
    assert.deepEqual(await app.invoke('fs.read_file', { path: 'e2e-files/bytes.bin' }), { ok: true, value: 'AAEC/w==' });
    assert.deepEqual(await app.invoke('fs.remove', { path: 'e2e-files/bytes.bin' }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('fs.exists', { path: 'e2e-files/bytes.bin' }), { ok: true, value: false });
    // No temporary siblings are left behind by the atomic writes.
    assert.deepEqual(fs.readdirSync(path.join(app.dataDir, 'e2e-files')).sort(), ['deep', 'list.json']);
  });

  test('paths leading outside the data folder are refused', async () => {
    fs.symlinkSync(outside, path.join(app.dataDir, 'escape'));
    const refused = [
      ['fs.read_text_file', { path: '../../../../../../etc/hostname' }],
      ['fs.read_text_file', { path: 'kivoras/../../secret.txt' }],
      ['fs.read_text_file', { path: secret }],
      ['fs.read_text_file', { path: 'escape/secret.txt' }],
      ['fs.exists', { path: secret }],
      ['fs.write_text_file', { path: 'escape/new.txt', contents: 'x' }],
      ['fs.write_text_file', { path: '/tmp/kivora-should-not-exist.txt', contents: 'x' }],
      ['fs.remove', { path: 'escape/secret.txt' }],
      ['fs.copy_file', { from: secret, to: 'stolen.txt' }],
      ['fs.mkdir', { path: '../outside-dir', recursive: true }],
    ];
    for (const [cmd, args] of refused) {
      const result = await app.invoke(cmd, args);
      assert.equal(result.ok, false, `${cmd} ${JSON.stringify(args)}`);
      assert.match(result.error, /not allowed/);
    }
    assert.equal(fs.readFileSync(secret, 'utf8'), 'not for the page');
    assert.equal(fs.existsSync(path.join(outside, 'new.txt')), false);
    assert.equal(fs.existsSync('/tmp/kivora-should-not-exist.txt'), false);
    assert.equal(fs.existsSync(path.join(app.dataDir, 'stolen.txt')), false);
  });

  test("the dialog's pick may be read and copied, but not written", async () => {
    assert.equal((await app.invoke('fs.read_file', { path: picked })).ok, false);
    const pick = await app.invoke('dialog.open', { filters: [{ name: 'Kivora', extensions: ['kivora'] }] });
    assert.deepEqual(pick, { ok: true, value: picked });
    const bytes = await app.invoke('fs.read_file', { path: picked });
    assert.equal(Buffer.from(bytes.value, 'base64').equals(fs.readFileSync(picked)), true);
    assert.deepEqual(await app.invoke('fs.copy_file', { from: picked, to: 'e2e-files/copy.kivora' }), {
      ok: true,
      value: null,
    });
    assert.equal(fs.readFileSync(path.join(app.dataDir, 'e2e-files', 'copy.kivora')).equals(fs.readFileSync(picked)), true);
    const write = await app.invoke('fs.write_text_file', { path: picked, contents: 'x' });
    assert.equal(write.ok, false);
    assert.equal(fs.readFileSync(picked).equals(fs.readFileSync(memory)), true);
  });

  test('dialog.ask answers from the automation setting', async () => {
    assert.deepEqual(await app.invoke('dialog.ask', { message: '¿Quitar?', title: 'KivoraChat' }), { ok: true, value: true });
  });
});

describe('navigation', () => {
  test('the main view never leaves the app origin', async () => {
    await app.script(() => {
      window.__stay = 'still here';
    });
    for (const target of ['https://example.invalid/', 'file:///etc/hostname', 'about:blank']) {
      await app.script((url) => {
        window.location.href = url;
      }, target);
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(await app.driver.getCurrentUrl(), 'app://localhost/index.html', target);
      assert.equal(await app.script(() => window.__stay), 'still here', target);
    }
  });

  test('a link with target _blank opens no second view', async () => {
    await app.script(() => {
      const a = document.createElement('a');
      a.href = 'https://example.invalid/';
      a.target = '_blank';
      a.id = 'external-link';
      a.textContent = 'external';
      document.body.append(a);
    });
    await app.driver.findElement({ id: 'external-link' }).click();
    await new Promise((r) => setTimeout(r, 300));
    assert.equal((await app.driver.getAllWindowHandles()).length, 1);
    assert.equal(await app.driver.getCurrentUrl(), 'app://localhost/index.html');
  });
});

describe('downloads', () => {
  test('a download link saves into the download folder without overwriting', async () => {
    fs.writeFileSync(path.join(app.downloadsDir, 'chat.txt'), 'older file');
    await app.script(() => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob(['hola'], { type: 'text/plain' }));
      a.download = 'chat.txt';
      a.id = 'download-link';
      a.textContent = 'download';
      document.body.append(a);
    });
    await app.driver.findElement({ id: 'download-link' }).click();
    const saved = path.join(app.downloadsDir, 'chat (1).txt');
    await waitFor(() => fs.existsSync(saved) && fs.readFileSync(saved, 'utf8') === 'hola', 'the download');
    assert.equal(fs.readFileSync(path.join(app.downloadsDir, 'chat.txt'), 'utf8'), 'older file');
    assert.equal(await app.driver.getCurrentUrl(), 'app://localhost/index.html');
  });
});

describe('restart', () => {
  test('web storage survives a restart', async () => {
    await app.script(() => localStorage.setItem('kivorachat.test.v1', 'persisted'));
    app = await app.restart();
    assert.equal(await app.script(() => localStorage.getItem('kivorachat.test.v1')), 'persisted');
    assert.equal(fs.existsSync(path.join(app.dataDir, 'e2e-files', 'list.json')), true);
  });
});

describe('dialogs when cancelled or declined', () => {
  test('dialog.open gives null and dialog.ask false', async () => {
    app = await app.restart({ env: { KIVORA_TEST_OPEN_FILE: '', KIVORA_TEST_ASK: 'no' } });
    assert.deepEqual(await app.invoke('dialog.open', { filters: [] }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('dialog.ask', { message: '¿Quitar?' }), { ok: true, value: false });
    // The previous run's pick is not readable in this run.
    assert.equal((await app.invoke('fs.read_file', { path: picked })).ok, false);
  });
});
