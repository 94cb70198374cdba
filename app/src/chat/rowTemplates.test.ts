import { describe, expect, it } from 'vitest';
import type { MediaResolver, Message } from '../records';
import { drawMessage, type MessageBubbleProps } from './MessageBubble';
import { RowTemplates } from './rowTemplates';

const media: MediaResolver = { has: () => true, url: (name) => `media/${name}` };
const at = (time: string) => `2021-03-04T${time}:00`;
const msg = (id: number, fields: Partial<Message>): Message => ({ id, ts: at('10:15'), sender: 'Ana', kind: 'text', ...fields });

/** The message drawn into a fresh row carrying its id, as the list draws it. */
function drawn(props: MessageBubbleProps): HTMLElement {
  const row = document.createElement('div');
  row.id = `m${props.msg.id}`;
  drawMessage(row, props);
  return row;
}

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
      const props = { msg: m, media, mine, locale: 'es' as const };
      expect(drawn({ ...props, templates }).outerHTML).toBe(drawn(props).outerHTML);
    }
  });

  it('gives each message its own row, and leaves richer messages to the ordinary builder', () => {
    const templates = new RowTemplates();
    const row = () => document.createElement('div');
    const [first, again] = [row(), row()];
    expect([templates.draw(first, messages[0], 'in', '10:15'), templates.draw(again, messages[9], 'in', '10:15')]).toEqual([true, true]);
    first.querySelector('span')!.textContent = 'cambiado';
    expect(again.textContent).toBe('hola10:15');
    const richer = messages.slice(3).filter((m) => m.id !== 10 && m.id !== 5).map((m) => {
      const untouched = row();
      return [templates.draw(untouched, m, 'in', '10:15'), untouched.childNodes.length];
    });
    expect(richer).toEqual([[false, 0], [false, 0], [false, 0], [false, 0], [false, 0]]);
  });
});
