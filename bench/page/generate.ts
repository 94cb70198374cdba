// A realistic, reproducible conversation: two people over several years, bursts of messages on
// some days and silence on others, mostly short texts with accents and emoji, some long ones,
// links, system notices and about one message in twelve with media.
import type { Attachment, Message } from '../../app/src/records';

const WORDS = ('hola qué tal cómo estás bien gracias mañana vamos cena película canción corazón viaje ' +
  'playa montaña café trabajo reunión jajaja vale perfecto genial besos abrazo te quiero mucho niño ' +
  'año después antes siempre nunca también aquí allí ahora luego casa tren avión sí ¿ ? ! ¡ 😂 ❤️ 😍 🙈 👍')
  .split(' ');

function prng(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pad = (n: number) => String(n).padStart(2, '0');

function attachmentFor(random: () => number, i: number): Attachment {
  const r = random();
  const [fileName, kind]: [string, Attachment['kind']] =
    r < 0.55 ? [`IMG-${i}-WA0001.jpg`, 'image']
      : r < 0.7 ? [`STK-${i}-WA0002.webp`, 'sticker']
        : r < 0.88 ? [`PTT-${i}-WA0003.opus`, 'audio']
          : r < 0.95 ? [`VID-${i}-WA0004.mp4`, 'video']
            : [`documento-${i}.pdf`, 'document'];
  return { fileName, mediaKey: null, kind, omitted: random() < 0.1 };
}

export function generateConversation(count: number, seed = 7): Message[] {
  const random = prng(seed);
  const messages: Message[] = [];
  const day = new Date(Date.UTC(2019, 2, 1));
  while (messages.length < count) {
    // Busy days, quiet days and days without a word.
    const r = random();
    const today = r < 0.15 ? 0 : r < 0.75 ? 20 + Math.floor(random() * 120) : 150 + Math.floor(random() * 400);
    const date = `${day.getUTCFullYear()}-${pad(day.getUTCMonth() + 1)}-${pad(day.getUTCDate())}`;
    for (let k = 0; k < today && messages.length < count; k++) {
      const minutes = Math.floor((k / Math.max(today, 1)) * 1439);
      const ts = `${date}T${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}:${pad(Math.floor(random() * 60))}`;
      const i = messages.length;
      const sender = random() < 0.5 ? 'Ana' : 'Luis';
      const kindRoll = random();
      if (kindRoll < 0.005) {
        messages.push({ id: i, ts, sender: null, kind: 'system', text: 'Ana cambió la foto del grupo' });
        continue;
      }
      const length = random() < 0.08 ? 40 + Math.floor(random() * 80) : 1 + Math.floor(random() * 14);
      const words: string[] = [];
      for (let w = 0; w < length; w++) words.push(WORDS[Math.floor(random() * WORDS.length)]);
      if (random() < 0.02) words.push('https://example.com/ruta/' + i);
      const text = words.join(' ');
      if (kindRoll < 0.085) {
        const withCaption = random() < 0.3;
        messages.push({ id: i, ts, sender, kind: 'media', attachment: attachmentFor(random, i), ...(withCaption ? { text } : {}) });
      } else {
        messages.push({ id: i, ts, sender, kind: 'text', text, ...(random() < 0.02 ? { edited: true } : {}) });
      }
    }
    day.setUTCDate(day.getUTCDate() + 1);
  }
  return messages;
}
