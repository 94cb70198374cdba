import { describe, expect, it } from 'vitest';
import { hostMediaResolver, linkableMediaUrl } from './mediaResolver';

const ID = '0123456789abcdef';

describe('host media resolver', () => {
  const names = [
    'IMG-20210304-WA0001.jpg',
    'foto de la playa.jpg',
    'canción ñandú.opus',
    'carpeta/dentro.pdf',
    "keep-_.!~*'().txt",
    'a+b&c=d?#%.png',
    '日本.webp',
  ];
  const media = hostMediaResolver(ID, names);

  it.each([
    ['IMG-20210304-WA0001.jpg', 'IMG-20210304-WA0001.jpg'],
    ['foto de la playa.jpg', 'foto%20de%20la%20playa.jpg'],
    ['canción ñandú.opus', 'canci%C3%B3n%20%C3%B1and%C3%BA.opus'],
    ['carpeta/dentro.pdf', 'carpeta%2Fdentro.pdf'],
    ["keep-_.!~*'().txt", "keep-_.!~*'().txt"],
    ['a+b&c=d?#%.png', 'a%2Bb%26c%3Dd%3F%23%25.png'],
    ['日本.webp', '%E6%97%A5%E6%9C%AC.webp'],
  ])('%s gets an encoded URL', (name, encoded) => {
    expect(media.has(name)).toBe(true);
    expect(media.url(name)).toBe(`kivora://localhost/${ID}/${encoded}`);
  });

  it.each(['missing.jpg', 'FOTO DE LA PLAYA.JPG', 'foto de la playa.jpg ', ''])('%j is not in the list and has no URL', (name) => {
    expect(media.has(name)).toBe(false);
    expect(media.url(name)).toBeUndefined();
  });
});

describe('host media resolver with the media server', () => {
  const BASE = 'http://127.0.0.1:4321/00112233445566778899aabbccddeeff/';
  const media = hostMediaResolver(ID, ['clip 1.MP4', 'nota.opus', 'foto.jpg', 'sticker.webp', 'doc.pdf', 'raro.bin'], BASE);

  it.each([
    ['clip 1.MP4', `${BASE}${ID}/clip%201.MP4`],
    ['nota.opus', `${BASE}${ID}/nota.opus`],
    ['foto.jpg', `${BASE}${ID}/foto.jpg`],
    ['sticker.webp', `${BASE}${ID}/sticker.webp`],
    ['doc.pdf', `kivora://localhost/${ID}/doc.pdf`],
    ['raro.bin', `kivora://localhost/${ID}/raro.bin`],
  ])('%s is served from %s', (name, url) => {
    expect(media.url(name)).toBe(url);
  });

  it('gives no URL for a name the memory does not hold', () => {
    expect(media.url('otro.mp4')).toBeUndefined();
  });
});

describe('linkable media URL', () => {
  it.each([
    [`http://127.0.0.1:4321/00112233445566778899aabbccddeeff/${ID}/clip%201.mp4`, `kivora://localhost/${ID}/clip%201.mp4`],
    [`kivora://localhost/${ID}/doc.pdf`, `kivora://localhost/${ID}/doc.pdf`],
    ['http://127.0.0.1:8080/pagina', 'http://127.0.0.1:8080/pagina'],
    ['blob:app://localhost/1234', 'blob:app://localhost/1234'],
  ])('%s links as %s', (url, linked) => {
    expect(linkableMediaUrl(url)).toBe(linked);
  });
});
