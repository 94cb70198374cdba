import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import type { Locale, MediaResolver, Message } from '../../records';
import { ChatView } from '../ChatView';
import { drawMessage } from '../MessageBubble';
import { RowTemplates } from '../rowTemplates';
import { SearchIndex } from '../search';
import { searchedText } from './shownTexts';

const media: MediaResolver = { has: () => false, url: () => undefined };
const msg = (id: number, fields: Partial<Message>): Message => ({ id, ts: '2023-05-06T18:30:00', sender: 'Ana', kind: 'text', ...fields });
const omitted = (fields: Partial<Message['attachment']> = {}) => ({ fileName: '', mediaKey: null, kind: 'unknown' as const, omitted: true, ...fields });

const POLL = {
  question: '¿Dónde cenamos?',
  options: [{ text: 'Pizza', votes: 3 }, { text: 'Sushi', votes: 1 }, { text: 'Tacos', votes: 0 }],
};
const PLACE = { lat: 40.4168, lng: -3.7038, name: 'Café Central', url: 'https://maps.google.com/?q=40.4168,-3.7038' };

function drawn(m: Message, { mine = false, locale = 'en' as Locale } = {}): HTMLElement {
  const row = document.createElement('div');
  drawMessage(row, { msg: m, media, mine, locale, templates: new RowTemplates() });
  return row;
}

const text = (row: Element, selector: string) => row.querySelector(selector)?.textContent ?? null;

describe('deleted and awaited messages', () => {
  it.each([
    ['en', false, 'This message was deleted'],
    ['en', true, 'You deleted this message'],
    ['es', false, 'Se eliminó este mensaje.'],
    ['es', true, 'Eliminaste este mensaje.'],
  ] as const)('%s, own %s: 🚫 and "%s" in italics inside the bubble, with the time', (locale, mine, words) => {
    const row = drawn(msg(1, { deleted: true }), { mine, locale });
    const deleted = row.querySelector('.bubble > .deleted')!;
    expect(deleted.textContent).toBe(`🚫${words}`);
    expect(text(row, '.deleted-text')).toBe(words);
    expect(row.className).toBe(mine ? 'row out' : 'row in');
    expect(text(row, '.meta .time')).toBe('18:30');
    expect(row.querySelector('.text')).toBeNull();
  });

  it.each([
    ['en', 'Waiting for this message. This may take a while.'],
    ['es', 'Esperando este mensaje. Esto puede tomar tiempo.'],
  ] as const)('%s: a waiting message is a muted bubble that says so', (locale, words) => {
    const row = drawn(msg(1, { waiting: true }), { locale });
    expect(row.querySelector('.bubble')!.className).toBe('bubble in waiting');
    expect(text(row, '.waiting-text')).toBe(words);
  });
});

describe('calls', () => {
  it.each([
    [{ media: 'voice', missed: true, group: false }, '📞', 'Missed voice call', 'Llamada de voz perdida'],
    [{ media: 'video', missed: false, group: false }, '🎥', 'Video call', 'Videollamada'],
    [{ media: 'voice', missed: false, group: true }, '📞', 'Group voice call', 'Llamada de voz grupal'],
    [{ media: 'video', missed: true, group: true }, '🎥', 'Missed group video call', 'Videollamada grupal perdida'],
  ] as const)('%j shows %s %s / %s', (call, icon, en, es) => {
    const row = drawn(msg(1, { call }));
    expect(text(row, '.bubble .call-chip')).toBe(`${icon}${en}`);
    expect(row.querySelector('.call-chip')!.classList.contains('missed')).toBe(call.missed);
    expect(text(drawn(msg(1, { call }), { locale: 'es' }), '.call-label')).toBe(es);
  });

  it('puts a call on the caller\'s side even when the export gave it as a notice, under the caller\'s name in a group', () => {
    const call = { media: 'voice', missed: true, group: true } as const;
    expect(drawn(msg(1, { kind: 'system', call }), { mine: true }).className).toBe('row out');
    expect(drawn(msg(2, { kind: 'system', call })).className).toBe('row in');
    const { container } = render(
      <ChatView messages={[msg(1, { sender: 'Luis', text: 'hola' }), msg(2, { kind: 'system', call })]} media={media} meSender="Yo"
        baseConfig={{ title: 'Grupo' }} settings={{}} locale="es" skin="classic" carriedThemes={[]} participants={['Yo', 'Ana', 'Luis']} onSettings={() => {}} />,
    );
    expect(container.querySelector('#m2 .sender-name')?.textContent).toBe('Ana');
    expect(container.querySelector('#m2 .call-label')?.textContent).toBe('Llamada de voz grupal perdida');
  });
});

describe('shared places', () => {
  it('shows the place\'s name and a link to the map that opens outside the page', () => {
    const row = drawn(msg(1, { location: PLACE }), { locale: 'es' });
    const card = row.querySelector('.bubble > .location-card')!;
    expect(text(card, '.location-name')).toBe('Café Central');
    const link = card.querySelector('a.location-link') as HTMLAnchorElement;
    expect([link.textContent, link.getAttribute('href'), link.target, link.rel]).toEqual(['Abrir en el mapa', PLACE.url, '_blank', 'noopener noreferrer']);
    expect(drawn(msg(1, { location: PLACE })).querySelector('a.location-link')!.textContent).toBe('Open in maps');
  });

  it('shows the coordinates of a pin without a name', () => {
    const row = drawn(msg(1, { location: { lat: -33.8688197, lng: 151.2092955, url: 'https://maps.google.com/?q=-33.8688197,151.2092955' } }));
    expect(text(row, '.location-name')).toBe('-33.86882, 151.20930');
    expect(drawn(msg(1, { location: { ...PLACE, name: '  ' } })).querySelector('.location-name')!.textContent).toBe('40.41680, -3.70380');
  });

  it.each(['javascript:alert(1)', 'file:///etc/passwd', 'data:text/html,<b>x</b>', ''])('makes no link of the address %j', (url) => {
    const row = drawn(msg(1, { location: { ...PLACE, url } }));
    expect(text(row, '.location-name')).toBe('Café Central');
    expect(row.querySelector('a')).toBeNull();
  });

  it('keeps a caption the export gave with the place, and is never cloned as a plain text row', () => {
    const row = drawn(msg(1, { location: PLACE, text: 'aquí estamos' }));
    expect([...row.querySelector('.bubble')!.children].map((el) => el.className)).toEqual(['location-card', 'text', 'meta']);
  });
});

describe('polls', () => {
  it('shows the question, one row per option with its votes and a bar of its share, and the total', () => {
    const row = drawn(msg(1, { poll: POLL }), { locale: 'es' });
    const poll = row.querySelector('.bubble > .poll')!;
    expect(text(poll, '.poll-question')).toBe('¿Dónde cenamos?');
    const options = [...poll.querySelectorAll('.poll-option')].map((option) => [
      text(option, '.poll-option-text'), text(option, '.poll-votes'), (option.querySelector('.poll-fill') as HTMLElement).style.width,
    ]);
    expect(options).toEqual([['Pizza', '3', '75%'], ['Sushi', '1', '25%'], ['Tacos', '0', '0%']]);
    expect(text(poll, '.poll-total')).toBe('4 votos');
    expect(poll.querySelector('.poll-option .poll-votes')!.getAttribute('title')).toBe('3 votos');
    expect(drawn(msg(1, { poll: { question: 'Q', options: [{ text: 'a', votes: 1 }] } })).querySelector('.poll-total')!.textContent).toBe('1 vote');
  });

  it('draws empty bars for a poll nobody answered and survives options that are not a list', () => {
    const none = drawn(msg(1, { poll: { question: 'Q', options: [{ text: 'a', votes: 0 }, { text: 'b', votes: 0 }] } }));
    expect([...none.querySelectorAll('.poll-fill')].map((fill) => (fill as HTMLElement).style.width)).toEqual(['0%', '0%']);
    const odd = drawn(msg(2, { poll: { question: 'Q', options: null as unknown as [] } }));
    expect(odd.querySelectorAll('.poll-option')).toHaveLength(0);
  });
});

describe('view-once media and left-out documents', () => {
  it.each([
    ['image', 'View once photo', 'Foto de visualización única'],
    ['video', 'View once video', 'Vídeo de visualización única'],
    ['audio', 'View once voice message', 'Mensaje de voz de visualización única'],
    ['unknown', 'View once media', 'Archivo de visualización única'],
  ] as const)('a view-once %s is a chip, with no left-out line', (kind, en, es) => {
    const m = msg(1, { kind: 'media', attachment: omitted({ kind, viewOnce: true }) });
    const row = drawn(m);
    expect(text(row, '.bubble > .view-once .view-once-label')).toBe(en);
    expect(row.querySelector('.media-missing')).toBeNull();
    expect(text(drawn(m, { locale: 'es' }), '.view-once-label')).toBe(es);
  });

  it('names a left-out document above the omitted line', () => {
    const row = drawn(msg(1, { kind: 'media', attachment: omitted({ kind: 'document', title: 'Presupuesto 2023.pdf' }) }), { locale: 'es' });
    expect(text(row, '.media-missing .doc-title')).toBe('📄 Presupuesto 2023.pdf');
    expect(text(row, '.media-missing')).toBe('📄 Presupuesto 2023.pdf📎 Multimedia no incluida en la exportación');
  });
});

describe('search over what they show', () => {
  const messages: Message[] = [
    msg(1, { text: 'nada que ver' }),
    msg(2, { poll: POLL }),
    msg(3, { location: PLACE }),
    msg(4, { call: { media: 'voice', missed: true, group: false } }),
    msg(5, { deleted: true }),
    msg(6, { deleted: true, sender: 'Yo' }),
    msg(7, { kind: 'media', attachment: omitted({ kind: 'document', title: 'Presupuesto.pdf' }) }),
    msg(8, { waiting: true }),
  ];
  const index = (locale: Locale) => new SearchIndex(messages, (m) => searchedText(m, m.sender === 'Yo', locale));
  const ids = (locale: Locale, query: string) => {
    const hits = index(locale).hits(query);
    return Array.from({ length: hits.count }, (_, i) => hits.id(i));
  };

  it.each([
    ['es', 'sushi', [2]], ['es', 'donde cenamos', [2]], ['es', 'cafe central', [3]],
    ['es', 'llamada de voz perdida', [4]], ['en', 'missed voice', [4]], ['en', 'llamada', []],
    ['es', 'se elimino', [5]], ['es', 'eliminaste', [6]], ['en', 'was deleted', [5]], ['en', 'you deleted', [6]],
    ['es', 'presupuesto', [7]], ['en', 'waiting for this', [8]], ['es', 'esperando', [8]],
    ['es', 'maps.google', []],
  ] as const)('%s: %j finds %j', (locale, query, found) => {
    expect(ids(locale, query)).toEqual(found);
  });

  it('finds and marks a poll option in the chat view, in the chat\'s language', () => {
    Element.prototype.scrollIntoView = () => {};
    const { container } = render(
      <ChatView messages={messages} media={media} meSender="Yo" baseConfig={{ title: 'Nosotros' }} settings={{}} locale="en"
        skin="classic" carriedThemes={[]} participants={[]} onSettings={() => {}} />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Search' }));
    const field = screen.getByPlaceholderText('Search this conversation…');
    fireEvent.input(field, { target: { value: 'sushi' } });
    expect(container.querySelector('.search-count')!.textContent).toBe('1/1');
    expect([...container.querySelectorAll('#m2 mark')].map((mark) => [mark.textContent, mark.parentElement!.className])).toEqual([['Sushi', 'poll-option-text']]);
    fireEvent.input(field, { target: { value: 'you deleted' } });
    expect(container.querySelector('.search-count')!.textContent).toBe('1/1');
    expect(container.querySelector('#m6 .deleted-text mark')!.textContent).toBe('You deleted');
  });
});

afterEach(cleanup);
