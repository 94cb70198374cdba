import { describe, expect, it } from 'vitest';
import { attachment, message, resolver } from '../chat/testMessages';
import { byMonth, docItems, linkItems, mediaItems } from './overview';

const messages = [
  message('2024-01-05T10:00:00', 'Ana', { kind: 'media', attachment: attachment('a.jpg', 'image') }),
  message('2024-01-05T10:01:00', 'Luis', { kind: 'media', attachment: attachment('b.webp', 'sticker') }),
  message('2024-01-20T08:00:00', 'Ana', { kind: 'media', attachment: attachment('', 'unknown', true) }),
  message('2024-02-01T09:00:00', 'Luis', { kind: 'media', attachment: attachment('gone.jpg', 'image') }),
  message('2024-02-02T09:00:00', 'Luis', { kind: 'media', attachment: attachment('c.mp4', 'video') }),
  message('2024-02-02T09:05:00', 'Ana', { kind: 'media', attachment: attachment('nota.opus', 'audio') }),
  message('2024-02-03T09:00:00', 'Ana', { kind: 'media', attachment: attachment('Menu.PDF', 'document') }),
  message('2024-02-03T09:01:00', 'Luis', { kind: 'media', attachment: attachment('datos.rar', 'unknown') }),
  message('2024-02-03T09:02:00', 'Luis', { kind: 'media', attachment: attachment('falta.docx', 'document') }),
  message('2024-02-04T09:00:00', 'Ana', { text: 'mira https://a.example/x, y http://b.example' }),
  message('2024-02-04T09:01:00', null, { kind: 'system', text: 'https://system.example' }),
  message('2024-02-04T09:02:00', 'Luis', { text: 'HTTPS://NO.EXAMPLE no es un enlace' }),
];
const files = resolver(['a.jpg', 'b.webp', 'c.mp4', 'nota.opus', 'Menu.PDF', 'datos.rar']);
const ids = (items: Array<{ messageId: unknown }>) => items.map((item) => item.messageId);

describe('chat info lists', () => {
  it('shows photos, videos and stickers whose file is there, newest first', () => {
    const items = mediaItems(messages, files);
    expect(items.map((i) => [i.fileName, i.kind])).toEqual([['c.mp4', 'video'], ['b.webp', 'sticker'], ['a.jpg', 'image']]);
    expect(ids(items)).toEqual([messages[4].id, messages[1].id, messages[0].id]);
  });

  it('groups items under their month, newest month first', () => {
    expect(byMonth(mediaItems(messages, files)).map((g) => [g.month, g.items.length])).toEqual([['2024-02', 1], ['2024-01', 2]]);
  });

  it('lists each link of the texts as the bubbles find them, system notices aside', () => {
    // Newest first throughout: the later link of one message comes first too.
    expect(linkItems(messages).map((i) => [i.url, i.sender])).toEqual([['http://b.example', 'Ana'], ['https://a.example/x,', 'Ana']]);
  });

  it('lists the map of a shared place that has one among the links', () => {
    const places = [
      ...messages,
      message('2024-02-05T09:00:00', 'Luis', { location: { lat: 1, lng: 2, name: 'Casa', url: 'https://maps.google.com/?q=1,2' } }),
      message('2024-02-05T09:01:00', 'Ana', { location: { lat: 1, lng: 2, url: 'javascript:alert(1)' } }),
    ];
    expect(linkItems(places).map((i) => [i.url, i.sender]).slice(0, 2)).toEqual([['https://maps.google.com/?q=1,2', 'Luis'], ['http://b.example', 'Ana']]);
  });

  it('lists documents and files of no known kind, present or not, with their type', () => {
    expect(docItems(messages, files).map((i) => [i.fileName, i.type, i.present])).toEqual([
      ['falta.docx', 'DOCX', false], ['datos.rar', 'RAR', true], ['Menu.PDF', 'PDF', true],
    ]);
  });

  it('orders by time even when the stored order goes back', () => {
    const late = message('2024-03-01T10:00:00', 'Ana', { kind: 'media', attachment: attachment('a.jpg', 'image') });
    const early = message('2023-12-01T10:00:00', 'Ana', { kind: 'media', attachment: attachment('c.mp4', 'video') });
    expect(ids(mediaItems([late, early], files))).toEqual([late.id, early.id]);
    expect(ids(mediaItems([early, late], files))).toEqual([late.id, early.id]);
  });
});
