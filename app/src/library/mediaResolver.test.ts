import { describe, expect, it } from 'vitest';
import { hostMediaResolver } from './mediaResolver';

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
