import { describe, expect, it } from 'vitest';
import type { MediaResolver, Message } from '../records';
import { MessageBubble } from './MessageBubble';
import { RowTemplates } from './rowTemplates';

const media: MediaResolver = { has: () => true, url: (name) => `media/${name}` };
const at = (time: string) => `2021-03-04T${time}:00`;
const msg = (id: number, fields: Partial<Message>): Message => ({ id, ts: at('10:15'), sender: 'Ana', kind: 'text', ...fields });

describe('rows cloned from templates', () => {
  const messages: Message[] = [
    msg(1, { text: 'hola' }),
    msg(2, { text: '  dos\nlíneas  <b>no</b> ' }),
    msg(3, { text: 'otra hora', ts: at('23:59') }),
    msg(4, { text: 'mira https://example.com/a, y' }),
    msg(5, { text: 'HTTPS://EXAMPLE.COM no es enlace://' }),
    msg(6, { text: 'corregido', edited: true }),
    msg(7, { kind: 'media', text: 'pie', attachment: { fileName: 'a.jpg', mediaKey: null, kind: 'image', omitted: false } }),
    msg(8, { kind: 'system', sender: null, text: 'aviso' }),
    msg(9, { text: '' }),
    msg(10, { text: 'hola' }),
  ];

  it.each([true, false])('match the rows built element by element (own side: %s)', (mine) => {
    const templates = new RowTemplates();
    for (const m of messages) {
      const props = { msg: m, media, mine, domId: `m${m.id}`, locale: 'es' as const };
      expect(MessageBubble({ ...props, templates }).outerHTML).toBe(MessageBubble(props).outerHTML);
    }
  });

  it('gives each message its own row, and leaves richer messages to the ordinary builder', () => {
    const templates = new RowTemplates();
    const first = templates.rowOf(messages[0], 'in', 'm1', '10:15')!;
    const again = templates.rowOf(messages[9], 'in', 'm10', '10:15')!;
    expect(again).not.toBe(first);
    first.querySelector('span')!.textContent = 'cambiado';
    expect(again.textContent).toBe('hola10:15');
    expect(messages.slice(3).filter((m) => m.id !== 10 && m.id !== 5).map((m) => templates.rowOf(m, 'in', 'x', '10:15')))
      .toEqual([null, null, null, null, null]);
  });
});
