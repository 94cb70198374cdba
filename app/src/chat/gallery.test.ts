import { describe, expect, it } from 'vitest';
import type { Attachment, MediaResolver, Message } from '../records';
import { galleryPhotos, neighbourPhotos, stepPhoto } from './gallery';

const att = (fileName: string, kind: Attachment['kind'], omitted = false): Attachment => ({ fileName, mediaKey: null, kind, omitted });
const msg = (id: number, attachment?: Attachment, kind: Message['kind'] = 'media'): Message =>
  ({ id, ts: '2021-01-05T10:00:00', sender: 'Ana', kind, attachment });

const media: MediaResolver = {
  has: (name) => name !== 'perdida.jpg',
  url: (name) => (name === 'perdida.jpg' ? undefined : `kivora://localhost/abc/${encodeURIComponent(name)}`),
};

describe('galleryPhotos', () => {
  it('lists the available photos in stored order and nothing else', () => {
    const messages = [
      msg(1, att('b.jpg', 'image')),
      msg(2, att('pegatina.webp', 'sticker')),
      msg(3, att('perdida.jpg', 'image')),
      msg(4, att('omitida.jpg', 'image', true)),
      msg(5, att('nota.opus', 'audio')),
      msg(6),
      msg(7, att('a b.png', 'image')),
      msg(8, att('c.jpg', 'image')),
    ];
    expect(galleryPhotos(messages, media)).toEqual([
      'kivora://localhost/abc/b.jpg',
      'kivora://localhost/abc/a%20b.png',
      'kivora://localhost/abc/c.jpg',
    ]);
  });

  it('is empty for a conversation without photos', () => {
    expect(galleryPhotos([msg(1), msg(2, att('x.webp', 'sticker'))], media)).toEqual([]);
  });
});

describe('stepPhoto', () => {
  it.each([
    [0, 1, 3, 1],
    [1, -1, 3, 0],
    [2, 1, 3, 2],
    [0, -1, 3, 0],
    [0, 1, 1, 0],
  ] as const)('from %i by %i of %i gives %i', (index, step, count, expected) => {
    expect(stepPhoto(index, step, count)).toBe(expected);
  });
});

describe('neighbourPhotos', () => {
  const photos = ['p0', 'p1', 'p2', 'p3'];
  it.each([
    [0, ['p1']],
    [1, ['p0', 'p2']],
    [3, ['p2']],
    [-1, []],
    [4, []],
  ] as const)('around %i', (index, expected) => {
    expect(neighbourPhotos(photos, index)).toEqual(expected);
  });

  it('is empty for a single photo', () => {
    expect(neighbourPhotos(['only'], 0)).toEqual([]);
  });
});
