// Real media as phones send it, encoded by Debian's ffmpeg, opusenc and sox, plus broken files a
// chat can carry. Tests make it into a temporary folder; no encoded media is kept in the repository.
//
//   node tools/media/make-media.mjs OUT_DIR      writes every file and prints the catalogue as JSON
//
// makeMedia(dir) writes the files and returns the catalogue: one record per file with
//   name      the file name (its extension decides the attachment kind, as in an export)
//   kind      the attachment kind: audio, video, image, sticker, document, vcard
//   type      the content type an export import serves it with
//   seconds   the true length of audio and video
//   width, height   the picture size of video and images
//   broken    a short reason when no engine can play the file
//   about     what the file stands for
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const FFMPEG = ['-hide_banner', '-loglevel', 'error', '-nostdin', '-y'];

const ffmpeg = (...args) => execFileSync('ffmpeg', [...FFMPEG, ...args]);
const sox = (...args) => execFileSync('sox', args);
const opusenc = (...args) => execFileSync('opusenc', ['--quiet', ...args]);

const tone = (freq, seconds, rate) => ['-f', 'lavfi', '-i', `sine=frequency=${freq}:duration=${seconds}:sample_rate=${rate}`];
const picture = (w, h, seconds, rate = 25) => ['-f', 'lavfi', '-i', `testsrc=size=${w}x${h}:rate=${rate}:duration=${seconds}`];
const h264 = ['-c:v', 'libx264', '-preset', 'ultrafast', '-pix_fmt', 'yuv420p'];

/** A one-page PDF showing one line of text. */
function pdf(text) {
  const stream = `BT /F1 24 Tf 72 720 Td (${text}) Tj ET`;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ];
  let body = '%PDF-1.4\n';
  const offsets = objects.map((object, i) => {
    const at = body.length;
    body += `${i + 1} 0 obj\n${object}\nendobj\n`;
    return at;
  });
  const xref = body.length;
  body += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  body += offsets.map((at) => `${String(at).padStart(10, '0')} 00000 n \n`).join('');
  body += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(body, 'latin1');
}

/** A WAV header naming a sample format no decoder knows, followed by a second of bytes. */
function wavOfUnknownCodec() {
  const data = Buffer.alloc(8000, 0x55);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(0x7a7a, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(8000, 24);
  header.writeUInt32LE(8000, 28);
  header.writeUInt16LE(1, 32);
  header.writeUInt16LE(8, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

export function makeMedia(dir) {
  fs.mkdirSync(dir, { recursive: true });
  const at = (name) => path.join(dir, name);
  const work = fs.mkdtempSync(path.join(dir, '.work-'));
  const scratch = (name) => path.join(work, name);
  try {
    // A phone's voice note: 16 kHz mono speech-band audio in Opus, pages of about a second.
    sox('-n', '-r', '16000', '-c', '1', '-b', '16', scratch('voice3.wav'), 'synth', '3', 'sine', '440', 'vol', '0.3');
    opusenc(scratch('voice3.wav'), at('PTT-20240214-WA0001.opus'));
    sox('-n', '-r', '16000', '-c', '1', '-b', '16', scratch('voice4.wav'), 'synth', '4', 'sine', '330', 'vol', '0.3');
    opusenc('--max-delay', '200', scratch('voice4.wav'), at('PTT-20240214-WA0002.opus'));
    // All audio packets in one page: the page may span a minute, so a short note fits whole.
    // A long note is larger than the stretch read from a file's end.
    sox('-n', '-r', '16000', '-c', '1', '-b', '16', scratch('voice75.wav'), 'synth', '75', 'sine', '300', 'vol', '0.3');
    opusenc('--bitrate', '32', scratch('voice75.wav'), at('PTT-20240214-WA0018.opus'));
    ffmpeg(...tone(500, 2, 16000), '-c:a', 'libopus', '-page_duration', '60000000', at('AUD-20240214-WA0003.opus'));
    // sox writes a short clip's Vorbis packets into one page; ffmpeg flushes a page every second.
    sox('-n', '-r', '22050', '-c', '1', at('AUD-20240214-WA0004.ogg'), 'synth', '2', 'sine', '440', 'vol', '0.3');
    ffmpeg(...tone(600, 6, 44100), '-c:a', 'libvorbis', at('AUD-20240214-WA0005.ogg'));
    ffmpeg(...tone(700, 5, 44100), '-c:a', 'aac', '-b:a', '64k', at('AUD-20240214-WA0006.m4a'));
    ffmpeg(...tone(800, 4, 44100), '-c:a', 'libmp3lame', '-b:a', '64k', at('AUD-20240214-WA0007.mp3'));

    ffmpeg(...picture(320, 240, 3), ...tone(440, 3, 44100), ...h264, '-c:a', 'aac', '-shortest',
      '-movflags', '+faststart', at('VID-20240214-WA0008.mp4'));
    ffmpeg(...picture(240, 320, 2), ...h264, '-movflags', '+faststart', at('VID-20240214-WA0009.mp4'));
    // Cameras write the index after the media data, as ffmpeg does without faststart.
    ffmpeg(...picture(320, 180, 2), ...tone(550, 2, 48000), ...h264, '-c:a', 'aac', '-shortest', at('VID-20240214-WA0019.mp4'));
    ffmpeg(...picture(400, 300, 1), '-frames:v', '1', at('IMG-20240214-WA0010.jpg'));
    ffmpeg(...picture(160, 160, 1), '-frames:v', '1', '-c:v', 'libwebp', at('STK-20240214-WA0011.webp'));
    ffmpeg(...picture(128, 128, 1, 5), '-c:v', 'libwebp_anim', '-loop', '0', '-f', 'webp', at('STK-20240214-WA0012.webp'));
    fs.writeFileSync(at('Menu del dia.pdf'), pdf('Menu del dia'));
    fs.writeFileSync(at('Ana Torres.vcf'), 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Torres\r\nTEL;TYPE=CELL:+34 600 000 000\r\nEND:VCARD\r\n');

    // Broken files: a note cut short after its headers, an empty note, a photo under an audio
    // name, a sample format no decoder knows, and a video cut before its index (written last).
    fs.writeFileSync(at('PTT-20240214-WA0013.opus'), fs.readFileSync(at('PTT-20240214-WA0001.opus')).subarray(0, 120));
    fs.writeFileSync(at('PTT-20240214-WA0014.opus'), Buffer.alloc(0));
    fs.copyFileSync(at('IMG-20240214-WA0010.jpg'), at('AUD-20240214-WA0015.mp3'));
    fs.writeFileSync(at('AUD-20240214-WA0016.wav'), wavOfUnknownCodec());
    ffmpeg(...picture(320, 240, 3), ...tone(440, 3, 44100), ...h264, '-c:a', 'aac', '-shortest', scratch('whole.mp4'));
    const whole = fs.readFileSync(scratch('whole.mp4'));
    fs.writeFileSync(at('VID-20240214-WA0017.mp4'), whole.subarray(0, Math.floor(whole.length / 2)));
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  return CATALOGUE.map((entry) => ({ ...entry, size: fs.statSync(at(entry.name)).size }));
}

export const CATALOGUE = [
  { name: 'PTT-20240214-WA0001.opus', kind: 'audio', type: 'audio/ogg', seconds: 3, about: 'Opus voice note, 16 kHz mono, 1 s pages' },
  { name: 'PTT-20240214-WA0002.opus', kind: 'audio', type: 'audio/ogg', seconds: 4, about: 'Opus voice note in 200 ms pages' },
  { name: 'PTT-20240214-WA0018.opus', kind: 'audio', type: 'audio/ogg', seconds: 75, about: 'Opus voice note of 75 s' },
  { name: 'AUD-20240214-WA0003.opus', kind: 'audio', type: 'audio/ogg', seconds: 2, about: 'Opus with every packet in one page' },
  { name: 'AUD-20240214-WA0004.ogg', kind: 'audio', type: 'audio/ogg', seconds: 2, about: 'Vorbis in one page (sox)' },
  { name: 'AUD-20240214-WA0005.ogg', kind: 'audio', type: 'audio/ogg', seconds: 6, about: 'Vorbis in many pages (ffmpeg)' },
  { name: 'AUD-20240214-WA0006.m4a', kind: 'audio', type: 'audio/mp4', seconds: 5, about: 'AAC in MP4' },
  { name: 'AUD-20240214-WA0007.mp3', kind: 'audio', type: 'audio/mpeg', seconds: 4, about: 'MP3' },
  { name: 'VID-20240214-WA0008.mp4', kind: 'video', type: 'video/mp4', seconds: 3, width: 320, height: 240, about: 'H.264 and AAC' },
  { name: 'VID-20240214-WA0009.mp4', kind: 'video', type: 'video/mp4', seconds: 2, width: 240, height: 320, about: 'H.264 without audio, portrait' },
  { name: 'VID-20240214-WA0019.mp4', kind: 'video', type: 'video/mp4', seconds: 2, width: 320, height: 180, about: 'H.264 and AAC, index at the end' },
  { name: 'IMG-20240214-WA0010.jpg', kind: 'image', type: 'image/jpeg', width: 400, height: 300, about: 'JPEG photo' },
  { name: 'STK-20240214-WA0011.webp', kind: 'sticker', type: 'image/webp', width: 160, height: 160, about: 'static WebP sticker' },
  { name: 'STK-20240214-WA0012.webp', kind: 'sticker', type: 'image/webp', width: 128, height: 128, about: 'animated WebP sticker' },
  { name: 'Menu del dia.pdf', kind: 'document', type: 'application/pdf', about: 'one-page PDF' },
  { name: 'Ana Torres.vcf', kind: 'vcard', type: 'text/vcard', about: 'contact card' },
  { name: 'PTT-20240214-WA0013.opus', kind: 'audio', type: 'audio/ogg', broken: 'truncated', about: 'Opus note cut after its headers' },
  { name: 'PTT-20240214-WA0014.opus', kind: 'audio', type: 'audio/ogg', broken: 'empty', about: 'empty file' },
  { name: 'AUD-20240214-WA0015.mp3', kind: 'audio', type: 'audio/mpeg', broken: 'wrong extension', about: 'a JPEG named .mp3' },
  { name: 'AUD-20240214-WA0016.wav', kind: 'audio', type: 'audio/wav', broken: 'unknown codec', about: 'WAV of an unknown sample format' },
  { name: 'VID-20240214-WA0017.mp4', kind: 'video', type: 'video/mp4', broken: 'truncated', about: 'H.264 video cut before its index' },
];

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 3) {
    process.stderr.write('usage: node tools/media/make-media.mjs OUT_DIR\n');
    process.exit(2);
  }
  process.stdout.write(`${JSON.stringify(makeMedia(path.resolve(process.argv[2])), null, 2)}\n`);
}
