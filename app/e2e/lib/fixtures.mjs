// Inputs for the stand-alone page: a WhatsApp-like export ZIP and a pre-built page folder.
import { cpSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync as zlibDeflate } from 'node:zlib';
import { zipSync, strToU8 } from 'fflate';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** A real PNG of one colour with a lighter diagonal band, so that a screenshot shows it. */
export function makePng(width, height, [r, g, b]) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = [0];
    for (let x = 0; x < width; x++) {
      const band = Math.abs(x - y * (width / height)) < width / 8;
      row.push(band ? 255 : r, band ? 240 : g, band ? 200 : b);
    }
    rows.push(...row);
  }
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlibDeflate(Buffer.from(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

export const EXPORT_CHAT = [
  'Chat de WhatsApp',
  '[14/2/24, 9:00:00] Ana: Los mensajes y las llamadas están cifrados de extremo a extremo.',
  '[14/2/24, 9:01:12] Ana: ¡Feliz San Valentín! 💚',
  '[14/2/24, 9:02:40] Yo: Igualmente ❤️\ncon dos líneas',
  '[14/2/24, 9:03:05] Ana: ‎<adjunto: 00000010-PHOTO-2024-02-14.jpg>',
  '[14/2/24, 9:03:30] Ana: mira qué foto',
  '[14/2/24, 9:04:00] Yo: ‎<adjunto: 00000011-AUDIO-2024-02-14.opus>',
  '[15/2/24, 20:10:00] Ana: ‎<adjunto: 00000012-PHOTO-2024-02-15.jpg>',
  '[15/2/24, 20:11:00] Yo: <imagen omitida>',
  '[15/2/24, 20:12:00] Ana: <Multimedia omitido>',
  '[15/2/24, 20:13:00] Yo: buenas noches <Se editó este mensaje.>',
].join('\n');

export function makeExportZip() {
  return Buffer.from(
    zipSync({
      'WhatsApp Chat - Ana/_chat.txt': strToU8(EXPORT_CHAT),
      'WhatsApp Chat - Ana/00000010-PHOTO-2024-02-14.jpg': makePng(320, 200, [40, 120, 90]),
      'WhatsApp Chat - Ana/00000011-AUDIO-2024-02-14.opus': new Uint8Array(64),
    }),
  );
}

/** An export in another phone language: `lines` as its chat file `chatName`, and a photo named `photo`. */
export function makeLocalizedExportZip(chatName, lines, photo) {
  return Buffer.from(
    zipSync({
      [chatName]: strToU8(lines.join('\n')),
      [photo]: makePng(320, 200, [200, 120, 40]),
    }),
  );
}

export const PREBUILT = {
  config: {
    title: 'Ana y Luis',
    subtitle: 'feb 2024',
    meSender: 'Luis',
    defaultSkin: 'classic',
    dedication: 'Para ti, por todas las conversaciones.\nCon cariño',
    signature: 'Luis',
  },
  messages: [
    { id: 0, ts: '2024-02-14T09:00:00', sender: 'Ana', kind: 'text', text: 'Hola, ¿qué tal?' },
    { id: 1, ts: '2024-02-14T09:01:00', sender: 'Luis', kind: 'text', text: 'Muy bien 😊' },
    {
      id: 2, ts: '2024-02-14T09:02:00', sender: 'Ana', kind: 'media', text: 'la playa',
      attachment: { fileName: 'Foto de la playa ñ.png', mediaKey: null, kind: 'image', omitted: false },
    },
  ],
  mediaFiles: ['Foto de la playa ñ.png'],
};

/**
 * Copies the built page into `folder/site/`, defines the page data (`PREBUILT` unless given) before
 * its code, and adds media/ with a photo for each media file it lists.
 */
export function makePrebuiltPage(dist, folder, page = PREBUILT) {
  const site = join(folder, 'site');
  cpSync(dist, site, { recursive: true });
  const html = readFileSync(join(site, 'index.html'), 'utf8');
  const data = `<script>window.__DEDUZIZU__ = ${JSON.stringify(page).replace(/</g, '\\u003c')};</script>`;
  writeFileSync(join(site, 'index.html'), html.replace('</head>', `${data}</head>`));
  mkdirSync(join(site, 'media'));
  for (const name of page.mediaFiles) writeFileSync(join(site, 'media', name), makePng(300, 220, [30, 80, 160]));
  return site;
}
