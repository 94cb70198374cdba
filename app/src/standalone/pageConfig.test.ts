import { describe, expect, it } from 'vitest';
import { encodeMediaName, prebuiltMediaResolver, readPrebuiltPage } from './pageConfig';

describe('prebuiltMediaResolver', () => {
  const media = prebuiltMediaResolver(['Foto de la playa ñ.jpg', "a-b_c.d!~*'().png", 'x/y?.opus']);

  it.each([
    ['Foto de la playa ñ.jpg', './media/Foto%20de%20la%20playa%20%C3%B1.jpg'],
    ["a-b_c.d!~*'().png", "./media/a-b_c.d!~*'().png"],
    ['x/y?.opus', './media/x%2Fy%3F.opus'],
  ])('%s → %s', (name, url) => {
    expect(media.has(name)).toBe(true);
    expect(media.url(name)).toBe(url);
  });

  it('knows only the listed files', () => {
    expect(media.has('foto de la playa ñ.jpg')).toBe(false);
    expect(media.url('other.jpg')).toBeUndefined();
  });

  it('encodes like encodeURIComponent, emoji included, and survives a lone surrogate', () => {
    const name = 'Día 😀 #1 & [x] @+=,;.mp4';
    expect(encodeMediaName(name)).toBe(encodeURIComponent(name));
    expect(encodeMediaName('a\uD800b')).toBe('a%EF%BF%BDb');
  });
});

describe('readPrebuiltPage', () => {
  it.each([
    ['absent', {}, null],
    ['null', { __DEDUZIZU__: null }, null],
  ])('reads %s as no pre-built page', (_, win, expected) => {
    expect(readPrebuiltPage(win as Window)).toBe(expected);
  });

  it('returns the page data as given', () => {
    const data = { config: { title: 'T', meSender: 'Ana' }, messages: [], mediaFiles: ['a.jpg'] };
    expect(readPrebuiltPage({ __DEDUZIZU__: data } as unknown as Window)).toBe(data);
  });
});
