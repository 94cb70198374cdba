import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import type { Message } from '../records';
import { ChatView, type ChatViewProps } from './ChatView';
import { attachment, message, resolver } from './testMessages';
import { arriveInPieces } from './arrival';
import { installFakeIntersection } from './testIntersection';

const scrolled: string[] = [];

beforeEach(() => {
  scrolled.length = 0;
  // jsdom has no layout; record which element each jump scrolls to.
  Element.prototype.scrollIntoView = function (this: Element) {
    scrolled.push(this.id);
  };
});
afterEach(cleanup);

function show(messages: Message[], extra: Partial<ChatViewProps> = {}) {
  const props: ChatViewProps = {
    messages,
    media: resolver(['foto.jpg', 'sticker.webp', 'nota.opus', 'video.mp4', 'Ana.vcf', 'doc.pdf']),
    meSender: ' Yo ',
    baseConfig: { title: 'Nosotros' },
    settings: {},
    locale: 'es',
    skin: 'classic',
    carriedThemes: [],
    participants: ['Yo', 'Ana'],
    onSettings: () => {},
    ...extra,
  };
  return render(<ChatView {...props} />);
}

const conversation = (): Message[] => [
  message('2021-01-05T09:00:00', 'Ana', { id: 'a1', text: 'Hola, mira https://x.example/a, vale' }),
  message('2021-01-05T09:05:00', 'yo', { id: 'a2', text: 'Canción bonita', edited: true }),
  message('2021-01-06T10:00:00', null, { id: 'a3', kind: 'system', text: 'Ana cambió el asunto' }),
  message('2021-01-06T10:01:00', 'Ana', { id: 'a4', kind: 'media', attachment: attachment('sticker.webp', 'sticker') }),
  message('2021-01-06T10:02:00', 'Yo', { id: 'a5', kind: 'media', attachment: attachment('foto.jpg', 'image'), text: 'la cancion' }),
  message('2021-01-06T10:03:00', 'Ana', { id: 'a6', kind: 'media', attachment: attachment('perdido.jpg', 'image') }),
  message('2021-01-06T10:04:00', 'Ana', { id: 'a7', kind: 'media', attachment: attachment('x.opus', 'audio', true), text: 'nota' }),
  message('2021-01-05T22:00:00', 'Yo', { id: 'a8', kind: 'media', attachment: attachment('doc.pdf', 'document'), edited: true }),
  message('2021-02-01T08:00:00', 'Ana', { id: 'a9', kind: 'media', attachment: attachment('Ana.vcf', 'vcard'), text: 'CANCIÓN' }),
];

describe('timeline structure', () => {
  it('emits separators with day ids (repeated for a day that comes back) before their messages', () => {
    const { container } = show(conversation());
    const sequence = [...container.querySelectorAll('.date-sep, .row, .system')].map((el) => el.id);
    expect(sequence).toEqual([
      'day-2021-01-05', 'ma1', 'ma2', 'day-2021-01-06', 'ma3', 'ma4', 'ma5', 'ma6', 'ma7',
      'day-2021-01-05', 'ma8', 'day-2021-02-01', 'ma9',
    ]);
    expect(container.querySelector('#day-2021-01-05')?.textContent).toBe('5 de enero de 2021');
  });

  it('puts own messages out and the others in, and gives system notices no side or time', () => {
    const { container } = show(conversation());
    const side = (id: string) => container.querySelector(`#${id}`)?.className;
    expect([side('ma1'), side('ma2'), side('ma5'), side('ma8')]).toEqual(['row in', 'row out', 'row out', 'row out']);
    const notice = container.querySelector('#ma3')!;
    expect(notice.className).toBe('system');
    expect(notice.textContent).toBe('Ana cambió el asunto');
    expect(notice.querySelector('.time, .meta, a')).toBeNull();
  });

  it('draws the bubble contents in order, with links as text pieces', () => {
    const { container } = show(conversation());
    const first = container.querySelector('#ma1 .bubble')!;
    expect(first.className).toBe('bubble in');
    const link = first.querySelector('.text a')!;
    expect(link.textContent).toBe('https://x.example/a,');
    expect(link.getAttribute('href')).toBe('https://x.example/a,');
    expect(link.getAttribute('target')).toBe('_blank');
    expect(link.getAttribute('rel')).toBe('noopener noreferrer');
    expect(first.querySelector('.text')!.textContent).toBe('Hola, mira https://x.example/a, vale');
    expect(container.querySelector('#ma2 .meta')!.innerHTML)
      .toBe('<span class="edited">editado</span><span class="time">09:05</span>');
    const edited = container.querySelector('#ma8 .bubble')!;
    expect([...edited.children].map((c) => c.className)).toEqual(['file-chip', 'meta']);
    expect(edited.querySelector('.meta')!.textContent).toBe('editado22:00');
  });

  it('draws each attachment case', () => {
    const { container } = show(conversation());
    const sticker = container.querySelector('#ma4 .bubble')!;
    expect(sticker.className).toBe('bubble in sticker');
    expect(sticker.querySelector('img.sticker-img')?.getAttribute('src')).toBe('media/sticker.webp');
    const photo = container.querySelector('#ma5 img.photo')!;
    expect([photo.getAttribute('alt'), photo.getAttribute('loading')]).toEqual(['', 'lazy']);
    expect(container.querySelector('#ma5 .bubble')!.className).toBe('bubble out');
    expect(container.querySelector('#ma6 .media-missing')!.textContent)
      .toBe('📎 Archivo no encontrado: perdido.jpg');
    expect(container.querySelector('#ma7 .media-missing')!.textContent)
      .toBe('📎 Multimedia no incluida en la exportación');
    expect(container.querySelector('#ma7 .text')!.textContent).toBe('nota');
    const doc = container.querySelector('#ma8 a.file-chip')!;
    expect([doc.textContent, doc.getAttribute('target'), doc.getAttribute('rel')])
      .toEqual(['📄 doc.pdf', '_blank', 'noopener noreferrer']);
    const card = container.querySelector('#ma9 a.file-chip')!;
    expect([card.textContent, card.getAttribute('download'), card.getAttribute('href')])
      .toEqual(['👤 Ana.vcf', 'Ana.vcf', 'media/Ana.vcf']);
  });

  it('inserts message text as text, never as markup', () => {
    const { container } = show([message('2021-01-05T09:00:00', 'Ana', { text: '<img src=x onerror=alert(1)>' })]);
    expect(container.querySelector('.text img')).toBeNull();
    expect(container.querySelector('.text')!.textContent).toBe('<img src=x onerror=alert(1)>');
  });

  it('shows the header and an empty body for an empty conversation', () => {
    const { container } = show([], { baseConfig: { title: '' } });
    expect(container.querySelector('.chat-header .avatar')!.textContent).toBe('♡');
    expect(container.querySelector('.chat-body .messages')!.children).toHaveLength(0);
    expect(container.querySelector('.hbtn.back')).toBeNull();
  });
});

describe('header', () => {
  it.each([
    [{ title: '💖 Nosotros' }, {}, '💖', '💖 Nosotros', null],
    [{ title: 'Nosotros', subtitle: 'desde 2019' }, {}, 'N', 'Nosotros', 'desde 2019'],
    [{ title: 'Nosotros', subtitle: 'desde 2019' }, { displayName: 'Ñu', subtitle: 'otro' }, 'Ñ', 'Ñu', 'otro'],
    [{ title: 'Nosotros', subtitle: '' }, {}, 'N', 'Nosotros', null],
  ])('base %j with settings %j', (baseConfig, settings, avatar, name, subtitle) => {
    const { container } = show([], { baseConfig, settings });
    expect(container.querySelector('.avatar')!.textContent).toBe(avatar);
    expect(container.querySelector('.chat-title .name')!.textContent).toBe(name);
    expect(container.querySelector('.chat-title .subtitle')?.textContent ?? null).toBe(subtitle);
  });

  it('labels its buttons in the chosen language and goes back', () => {
    const onBack = vi.fn();
    show([], { locale: 'en', onBack });
    fireEvent.click(screen.getByRole('button', { name: 'Back to my memories' }));
    expect(onBack).toHaveBeenCalledOnce();
    for (const name of ['Search', 'Jump to date', 'Customize']) expect(screen.getByRole('button', { name })).toBeTruthy();
  });

  it('puts the info button after the month button', () => {
    const { container } = show([]);
    expect([...container.querySelectorAll('.header-actions .hbtn')].map((b) => b.getAttribute('aria-label')))
      .toEqual(['Buscar', 'Ir a fecha', 'Información del chat', 'Personalizar']);
    expect(container.querySelector('.header-actions .hbtn.info')).not.toBeNull();
  });
});

describe('chat info', () => {
  it('closes on an item and scrolls to its message with a flash, and to a month without one', async () => {
    const { container } = show(conversation());
    fireEvent.click(container.querySelector('.hbtn.info')!);
    fireEvent.click(container.querySelector('.info-media-item[data-message-id="a5"]')!);
    expect(container.querySelector('.info-sheet')).toBeNull();
    await waitFor(() => expect(scrolled).toContain('ma5'));
    expect(container.querySelector('#ma5')!.classList.contains('flash')).toBe(true);
    fireEvent.click(container.querySelector('.hbtn.info')!);
    fireEvent.click(container.querySelector('[data-tab="insights"]')!);
    await waitFor(() => expect(container.querySelector('.info-month[data-month="2021-01"]')).not.toBeNull());
    fireEvent.click(container.querySelector('.info-month[data-month="2021-01"]')!);
    await waitFor(() => expect(scrolled).toContain('day-2021-01-05'));
    expect(container.querySelector('#day-2021-01-05')!.classList.contains('flash')).toBe(false);
  });
});

describe('search', () => {
  it('counts, flashes the first hit, wraps both ways and closes with Escape', async () => {
    const { container } = show(conversation());
    fireEvent.click(screen.getByRole('button', { name: 'Buscar' }));
    const field = screen.getByPlaceholderText('Buscar en la conversación…');
    expect(document.activeElement).toBe(field);
    const count = () => container.querySelector('.search-count')!.textContent;

    fireEvent.input(field, { target: { value: 'c' } });
    expect(count()).toBe('');
    expect(scrolled).toEqual([]);

    fireEvent.input(field, { target: { value: 'can' } });
    expect(count()).toBe('1/3');
    expect(scrolled).toEqual(['ma2']);
    expect(container.querySelector('#ma2')!.classList.contains('flash')).toBe(true);

    fireEvent.keyDown(field, { key: 'Enter', shiftKey: true });
    expect(count()).toBe('3/3');
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(count()).toBe('1/3');
    fireEvent.click(screen.getByRole('button', { name: 'Siguiente' }));
    fireEvent.click(screen.getByRole('button', { name: 'Siguiente' }));
    expect(count()).toBe('3/3');
    expect(scrolled).toEqual(['ma2', 'ma9', 'ma2', 'ma5', 'ma9']);

    fireEvent.input(field, { target: { value: 'zzz' } });
    expect(count()).toBe('0/0');
    expect(screen.getByRole('button', { name: 'Anterior' }).hasAttribute('disabled')).toBe(true);

    fireEvent.keyDown(field, { key: 'Escape' });
    expect(container.querySelector('.searchbar')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Buscar' }));
    expect((screen.getByPlaceholderText('Buscar en la conversación…') as HTMLInputElement).value).toBe('');
  });
});

describe('date sheet', () => {
  it('lists months by year and jumps to the first day of a month without flash', () => {
    const { container } = show(conversation(), { locale: 'en' });
    fireEvent.click(screen.getByRole('button', { name: 'Jump to date' }));
    const years = [...container.querySelectorAll('.datenav-year')].map((y) => [
      y.querySelector('.datenav-ylabel')!.textContent,
      [...y.querySelectorAll('.datenav-month')].map((b) => b.textContent),
    ]);
    expect(years).toEqual([['2021', ['Jan', 'Feb']]]);
    fireEvent.click(screen.getByRole('button', { name: 'Feb' }));
    expect(scrolled).toEqual(['day-2021-02-01']);
    expect(container.querySelector('#day-2021-02-01')!.classList.contains('flash')).toBe(false);
    expect(container.querySelector('.sheet-overlay')).toBeNull();
  });

  it('closes on the overlay but not on the sheet', () => {
    const { container } = show(conversation());
    fireEvent.click(screen.getByRole('button', { name: 'Ir a fecha' }));
    fireEvent.click(container.querySelector('.sheet.datenav')!);
    expect(container.querySelector('.sheet-overlay')).not.toBeNull();
    fireEvent.click(container.querySelector('.sheet-overlay')!);
    expect(container.querySelector('.sheet-overlay')).toBeNull();
  });
});

describe('lightbox', () => {
  it('opens from a photo, stays on an image click and closes on Escape or the dark area', () => {
    const { container } = show(conversation());
    fireEvent.click(container.querySelector('#ma5 img.photo')!);
    const box = () => container.querySelector('.lightbox');
    expect(box()!.querySelector('img')!.getAttribute('src')).toBe('media/foto.jpg');
    fireEvent.click(box()!.querySelector('img')!);
    expect(box()).not.toBeNull();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(box()).toBeNull();
    fireEvent.click(container.querySelector('#ma5 img.photo')!);
    fireEvent.click(box()!);
    expect(box()).toBeNull();
    fireEvent.click(container.querySelector('#ma4 img.sticker-img')!);
    expect(box()).toBeNull();
  });
});

describe('go-to-bottom', () => {
  it('shows only while more than 700 px from the end', () => {
    const { container } = show(conversation());
    const body = container.querySelector('.chat-body') as HTMLElement;
    Object.defineProperty(body, 'scrollHeight', { configurable: true, value: 5000 });
    Object.defineProperty(body, 'clientHeight', { configurable: true, value: 600 });
    expect(container.querySelector('.fab-down')).toBeNull();
    for (const [top, shown] of [[3699, true], [3700, false], [0, true], [4400, false]] as const) {
      body.scrollTop = top;
      fireEvent.scroll(body);
      expect(container.querySelector('.fab-down') !== null).toBe(shown);
    }
  });
});

describe('long conversations', () => {
  it('draws the first messages at once and the rest later, then finds hits anywhere', async () => {
    const total = 800;
    const many = Array.from({ length: total }, (_, i) =>
      message(`2021-${String(1 + Math.floor(i / 100)).padStart(2, '0')}-0${1 + Math.floor((i % 100) / 34)}T10:00:00`,
        i % 2 ? 'Yo' : 'Ana', { id: `n${i}`, text: i === total - 1 ? 'el final' : `mensaje ${i}` }));
    const { container } = show(many);
    const rows = () => container.querySelectorAll('.row').length;
    const list = container.querySelector<HTMLElement>('.messages')!;
    expect(rows()).toBeGreaterThan(0);
    expect(rows()).toBeLessThan(total);
    // The list holds its expected full height while it fills in, and its own height after.
    expect(parseFloat(list.style.minHeight)).toBeGreaterThan(total * 30);
    fireEvent.click(screen.getByRole('button', { name: 'Buscar' }));
    fireEvent.input(screen.getByPlaceholderText('Buscar en la conversación…'), { target: { value: 'el final' } });
    expect(scrolled).toEqual([]);
    await waitFor(() => expect(rows()).toBe(total), { timeout: 10_000 });
    expect(list.style.minHeight).toBe('');
    await waitFor(() => expect(scrolled).toEqual([`mn${total - 1}`]));
    expect(container.querySelectorAll('.date-sep')).toHaveLength(24);
  }, 20_000);
});

describe('blocks far from view', () => {
  let fake: ReturnType<typeof installFakeIntersection>;
  beforeEach(() => { fake = installFakeIntersection(); });
  afterEach(() => fake.uninstall());

  it('hold only ids until needed; a search hit among them is drawn and marked, and a run of names goes on across blocks', async () => {
    // One long day in a group, cut into several blocks, then a second day.
    const total = 600;
    const many = [
      message('2021-03-01T08:00:00', 'Ana', { id: 'r0', text: 'hola' }),
      ...Array.from({ length: total - 2 }, (_, i) =>
        message('2021-03-01T09:00:00', 'Luis', { id: `r${i + 1}`, text: i === total - 3 ? 'la aguja' : `mensaje ${i}` })),
      message('2021-03-02T09:00:00', 'Luis', { id: `r${total - 1}`, text: 'otro día' }),
    ];
    const { container } = show(many, { participants: ['Yo', 'Ana', 'Luis'] });
    await waitFor(() => expect(container.querySelector(`#mr${total - 1}`)).not.toBeNull());
    const blocks = [...container.querySelectorAll<HTMLElement>('.day-block')];
    expect(blocks.length).toBeGreaterThan(3);
    const drawn = () => container.querySelectorAll('.row').length;
    expect(drawn()).toBeLessThan(total / 2);
    expect(container.querySelectorAll('[id^="mr"]')).toHaveLength(total);
    const needle = container.querySelector(`#mr${total - 2}`)!;
    expect(needle.childElementCount).toBe(0);

    fireEvent.click(screen.getByRole('button', { name: 'Buscar' }));
    fireEvent.input(screen.getByPlaceholderText('Buscar en la conversación…'), { target: { value: 'aguja' } });
    expect(needle.className).toContain('row in');
    expect(needle.classList.contains('flash')).toBe(true);
    expect(needle.querySelector('.text mark')?.textContent).toBe('aguja');

    // A block in the middle of the run, drawn as it comes near, names nobody; the next day names again.
    const [observer] = fake.observers;
    const middle = blocks.find((block) => block.classList.contains('asleep') && block.querySelector('.date-sep') === null)!;
    observer.report(middle, true);
    await waitFor(() => expect(middle.classList.contains('asleep')).toBe(false));
    const middleRows = [...middle.querySelectorAll('.day-rows > *')];
    expect(middleRows.every((row) => row.classList.contains('row'))).toBe(true);
    expect(middle.querySelector('.sender-name')).toBeNull();
    const last = blocks[blocks.length - 1];
    observer.report(last, true);
    await waitFor(() => expect(last.classList.contains('asleep')).toBe(false));
    expect(last.querySelector(`#mr${total - 1} .sender-name`)?.textContent).toBe('Luis');
    expect(container.querySelector('#mr0 .sender-name')?.textContent).toBe('Ana');
    expect(container.querySelector('#mr1 .sender-name')?.textContent).toBe('Luis');
  });
});

describe('a chat whose messages arrive in pieces', () => {
  it('draws the first piece at once, every later message as it comes, and searches all of them once complete', async () => {
    const total = 900;
    const source = Array.from({ length: total }, (_, i) =>
      message(`2021-0${1 + Math.floor(i / 300)}-1${Math.floor((i % 300) / 100)}T10:00:00`, i % 2 ? 'Yo' : 'Ana',
        { id: `p${i}`, text: i === total - 1 ? 'la última' : `mensaje ${i}` }));
    const messages = source.slice(0, 100);
    const pieces: Array<() => void> = [];
    const arrival = arriveInPieces(messages, total - 100, (from, count) =>
      new Promise((resolve) => pieces.push(() => resolve(source.slice(from, from + count)))));
    const { container } = show(messages, { arrival });
    const rows = () => container.querySelectorAll('.row').length;
    await waitFor(() => expect(rows()).toBe(100));
    fireEvent.click(screen.getByRole('button', { name: 'Buscar' }));
    fireEvent.input(screen.getByPlaceholderText('Buscar en la conversación…'), { target: { value: 'la última' } });
    expect(screen.getByText('0/0')).toBeTruthy();
    expect(container.querySelector<HTMLElement>('.messages')!.style.minHeight).not.toBe('');
    pieces.shift()!();
    await waitFor(() => expect(rows()).toBe(total), { timeout: 10_000 });
    expect(container.querySelector('#mp899')).not.toBeNull();
    // The same day goes on across the pieces without a second separator.
    expect(container.querySelectorAll('.date-sep')).toHaveLength(9);
    await waitFor(() => expect(container.querySelector<HTMLElement>('.messages')!.style.minHeight).toBe(''));
    fireEvent.input(screen.getByPlaceholderText('Buscar en la conversación…'), { target: { value: 'la últim' } });
    await waitFor(() => expect(scrolled).toEqual(['mp899']));
    expect(screen.getByText('1/1')).toBeTruthy();
  }, 20_000);
});

describe('a chat whose messages stop arriving', () => {
  it('keeps what came and says, after the last of it, that the rest is missing', async () => {
    const messages = Array.from({ length: 3 }, (_, i) => message('2021-03-01T09:00:00', 'Ana', { id: `c${i}`, text: `hola ${i}` }));
    let fail: (() => void) | null = null;
    const arrival = arriveInPieces(messages, 50, () => new Promise((_, reject) => { fail = () => reject(new Error('cerrada')); }));
    const { container } = show(messages, { arrival });
    expect(screen.queryByRole('alert')).toBeNull();
    await waitFor(() => expect(fail).not.toBeNull());
    fail!();
    const notice = await screen.findByRole('alert');
    expect(notice.textContent).toBe('No se pudo cargar el resto de la conversación. Vuelve a abrir el kivora para intentarlo de nuevo.');
    expect(container.querySelectorAll('.row')).toHaveLength(3);
    expect(container.querySelector('.messages')!.nextElementSibling).toBe(notice);
  });
});

describe('a chat whose messages arrive in pieces, once complete', () => {
  it('works out the chat info\'s insights once every message is in, not from the first piece', async () => {
    const source = [
      message('2021-03-01T09:00:00', 'Ana', { id: 'q1', text: 'hola' }),
      message('2021-03-01T09:01:00', 'Yo', { id: 'q2', text: 'hola' }),
      message('2021-03-01T09:02:00', 'Luis', { id: 'q3', text: 'y yo' }),
      message('2021-03-01T09:03:00', 'Luis', { id: 'q4', text: 'aquí' }),
    ];
    const messages = source.slice(0, 2);
    let deliver: (() => void) | null = null;
    const arrival = arriveInPieces(messages, 2, (from, count) =>
      new Promise((resolve) => { deliver = () => resolve(source.slice(from, from + count)); }));
    const { container } = show(messages, { arrival, participants: [] });
    fireEvent.click(screen.getByRole('button', { name: 'Información del chat' }));
    fireEvent.click(container.querySelector('[data-tab="insights"]')!);
    await waitFor(() => expect(deliver).not.toBeNull());
    expect(container.querySelector('.info-computing')).not.toBeNull();
    expect(container.querySelectorAll('.info-sender')).toHaveLength(0);
    deliver!();
    await waitFor(() => expect(container.querySelector('#mq3 .sender-name')?.textContent).toBe('Luis'));
    await waitFor(() => expect(container.querySelectorAll('.info-sender')).toHaveLength(3));
    expect(container.querySelector('[data-sender="Luis"]')?.getAttribute('data-count')).toBe('2');
  });
});

describe('sender names in a group chat', () => {
  const group = (): Message[] => [
    message('2021-03-01T09:00:00', 'Ana', { id: 'g1', text: 'hola' }),
    message('2021-03-01T09:01:00', 'Ana', { id: 'g2', text: 'qué tal' }),
    message('2021-03-01T09:02:00', 'Luis', { id: 'g3', kind: 'media', attachment: attachment('sticker.webp', 'sticker') }),
    message('2021-03-01T09:03:00', 'Yo', { id: 'g4', text: 'bien' }),
    message('2021-03-01T09:04:00', 'Luis', { id: 'g5', text: 'y yo' }),
    message('2021-03-01T09:05:00', null, { id: 'g6', kind: 'system', text: 'Marta se unió' }),
    message('2021-03-01T09:06:00', 'Luis', { id: 'g7', text: 'bienvenida' }),
    message('2021-03-02T09:00:00', 'Luis', { id: 'g8', text: 'otro día' }),
    message('2021-03-02T09:01:00', 'Luis', { id: 'g9', text: 'https://x.example/a' }),
  ];
  const names = (container: Element) => [...container.querySelectorAll('.row')].map((row) => row.querySelector('.bubble > .sender-name:first-child')?.textContent ?? '-');

  it.each([
    ['three participants', ['Yo', 'Ana', 'Luis'], []],
    ['no participants and three senders', [], []],
  ])('names the first incoming bubble of each run with %s', (_, participants) => {
    const { container } = show(group(), { participants });
    expect(names(container)).toEqual(['Ana', '-', 'Luis', '-', 'Luis', 'Luis', 'Luis', '-']);
  });

  it('gives a name the same palette colour slot wherever it shows, and leaves two-person chats unnamed', () => {
    const { container } = show(group(), { participants: ['Yo', 'Ana', 'Luis'] });
    const colours = [...container.querySelectorAll<HTMLElement>('.sender-name')].map((el) => `${el.textContent}:${el.style.color}`);
    expect(new Set(colours.filter((c) => c.startsWith('Luis'))).size).toBe(1);
    expect(colours[0]).toMatch(/^Ana:var\(--ui-name-\d+\)$/);
    cleanup();
    const pair = show(group().filter((m) => m.sender !== 'Luis'), { participants: ['Yo', 'Ana'] });
    expect(pair.container.querySelector('.sender-name')).toBeNull();
  });
});
