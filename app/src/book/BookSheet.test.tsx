import { cleanup, fireEvent, render, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { message, resolver } from '../chat/testMessages';
import { InfoSheet } from '../info/InfoSheet';
import type { BookMaker, BookOutcome, BookProgress, BookRequest } from './bookMaker';
import type { BookChat } from './bookRequest';
import { BookSheet } from './BookSheet';

// March has no message: it is never offered.
const messages = [
  message('2024-01-05T10:00:00', 'Ana', { text: 'hola' }),
  message('2024-02-06T10:00:00', 'Luis', { text: 'qué tal' }),
  message('2024-04-02T10:00:00', 'Ana', { text: 'vale' }),
];

const chat: BookChat = {
  title: 'Ana y Luis',
  subtitle: 'desde 2024',
  dedication: 'Para ti',
  meSender: 'Luis',
  memoryId: 'mem-1',
  appearance: 'dark',
  colors: { 'wa-bg': '#0b141a', 'wa-out': '#005c4b' },
};

/** A maker that the test drives by hand: each make waits until the test ends it. */
function handMaker(withOpen = true) {
  const calls: { request: BookRequest; progress: (p: BookProgress) => void; signal: AbortSignal; end: (o: BookOutcome) => void }[] = [];
  const opened: string[] = [];
  const maker: BookMaker = {
    make: (request, progress, signal) => new Promise((end) => {
      calls.push({ request, progress, signal, end });
      signal.addEventListener('abort', () => end({ kind: 'cancelled' }));
    }),
    ...(withOpen ? { openSaved: async (path: string) => { opened.push(path); } } : {}),
  };
  return { maker, calls, opened };
}

function open(maker: BookMaker, locale: 'es' | 'en' = 'en', onClose = vi.fn()) {
  const view = render(<BookSheet messages={messages} chat={chat} maker={maker} locale={locale} onClose={onClose} />);
  return { container: view.container, onClose };
}

const $ = <T extends Element = HTMLElement>(container: Element, selector: string) => container.querySelector<T>(selector)!;

afterEach(cleanup);

describe('book sheet', () => {
  it('offers A5, the whole chat from its first to its last month with messages, photos and the interface language', () => {
    const { container } = open(handMaker().maker, 'es');
    expect($<HTMLInputElement>(container, 'input[name="book-size"]:checked').value).toBe('a5');
    expect([...container.querySelectorAll('input[name="book-size"]')].map((i) => (i as HTMLInputElement).value)).toEqual(['a5', 'a4', 'letter']);
    expect([...container.querySelectorAll('.book-from option')].map((o) => [(o as HTMLOptionElement).value, o.textContent]))
      .toEqual([['2024-01', 'enero de 2024'], ['2024-02', 'febrero de 2024'], ['2024-04', 'abril de 2024']]);
    expect($<HTMLSelectElement>(container, '.book-from').value).toBe('2024-01');
    expect($<HTMLSelectElement>(container, '.book-to').value).toBe('2024-04');
    expect($<HTMLInputElement>(container, '.book-photos input').checked).toBe(true);
    expect($<HTMLInputElement>(container, 'input[name="book-lang"]:checked').value).toBe('es');
    expect($(container, '.book-make').textContent).toBe('Hacer el libro');
  });

  it('asks for the whole chat with no ends, and for a chosen period, size, photos and language as chosen', async () => {
    const { maker, calls } = handMaker();
    const { container } = open(maker);
    fireEvent.click($(container, '.book-make'));
    expect(calls).toHaveLength(1);
    expect(calls[0].request).toEqual({
      memoryId: 'mem-1', title: 'Ana y Luis', subtitle: 'desde 2024', dedication: 'Para ti', meSender: 'Luis',
      size: 'a5', photos: true, lang: 'en', appearance: 'dark', colors: chat.colors,
    });
    calls[0].end({ kind: 'printed' });
    await waitFor(() => expect(container.querySelector('.book-printed')).not.toBeNull());

    fireEvent.click($(container, 'input[name="book-size"][value="letter"]'));
    fireEvent.change($(container, '.book-from'), { target: { value: '2024-02' } });
    fireEvent.change($(container, '.book-to'), { target: { value: '2024-02' } });
    fireEvent.click($(container, '.book-photos input'));
    fireEvent.click($(container, 'input[name="book-lang"][value="es"]'));
    fireEvent.click($(container, '.book-make'));
    expect(calls[1].request).toMatchObject({ size: 'letter', from: '2024-02', to: '2024-02', photos: false, lang: 'es' });
  });

  it('never offers an end before the start: a later start moves the end with it', () => {
    const { maker, calls } = handMaker();
    const { container } = open(maker);
    fireEvent.change($(container, '.book-to'), { target: { value: '2024-02' } });
    fireEvent.change($(container, '.book-from'), { target: { value: '2024-04' } });
    expect([...container.querySelectorAll('.book-to option')].map((o) => (o as HTMLOptionElement).value)).toEqual(['2024-04']);
    expect($<HTMLSelectElement>(container, '.book-to').value).toBe('2024-04');
    fireEvent.click($(container, '.book-make'));
    expect(calls[0].request.from).toBe('2024-04');
    expect(calls[0].request).not.toHaveProperty('to');
  });

  it('shows the pages done while making, with the choices locked, and a cancel that stops the maker', async () => {
    const { maker, calls } = handMaker();
    const { container } = open(maker);
    fireEvent.click($(container, '.book-make'));
    expect($(container, '.book-progress').dataset.pages).toBe('0');
    expect($<HTMLButtonElement>(container, '.book-make').disabled).toBe(true);
    expect([...container.querySelectorAll('fieldset')].every((f) => (f as HTMLFieldSetElement).disabled)).toBe(true);
    calls[0].progress({ pagesDone: 12 });
    await waitFor(() => expect($(container, '.book-progress').textContent).toBe('Pages done: 12'));
    expect($(container, '.book-progress').getAttribute('aria-valuenow')).toBe('12');
    fireEvent.click($(container, '.book-cancel'));
    expect(calls[0].signal.aborted).toBe(true);
    await waitFor(() => expect($(container, '.book-cancelled').textContent).toBe('The book was cancelled.'));
    expect(container.querySelector('.book-progress')).toBeNull();
    expect($<HTMLButtonElement>(container, '.book-make').disabled).toBe(false);
  });

  it('Escape stops a book being made, and closes the sheet only once nothing is being made', async () => {
    const { maker, calls } = handMaker();
    const { container, onClose } = open(maker);
    fireEvent.click($(container, '.book-make'));
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(calls[0].signal.aborted).toBe(true);
    expect(onClose).not.toHaveBeenCalled();
    await waitFor(() => expect(container.querySelector('.book-cancelled')).not.toBeNull());
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('offers to open a saved book with its default application', async () => {
    const { maker, calls, opened } = handMaker();
    const { container } = open(maker, 'es');
    fireEvent.click($(container, '.book-make'));
    calls[0].end({ kind: 'saved', path: '/home/ana/Ana y Luis.pdf' });
    await waitFor(() => expect(container.querySelector('.book-saved')).not.toBeNull());
    expect($(container, '.book-saved').textContent).toBe('Libro guardado: /home/ana/Ana y Luis.pdfAbrir el libro');
    fireEvent.click($(container, '.book-open-saved'));
    await waitFor(() => expect(opened).toEqual(['/home/ana/Ana y Luis.pdf']));
  });

  it('has no open button where the maker cannot open what it saved', async () => {
    const { maker, calls } = handMaker(false);
    const { container } = open(maker);
    fireEvent.click($(container, '.book-make'));
    calls[0].end({ kind: 'saved', path: '/tmp/book.pdf' });
    await waitFor(() => expect(container.querySelector('.book-saved')).not.toBeNull());
    expect(container.querySelector('.book-open-saved')).toBeNull();
  });

  it.each([
    [{ kind: 'failed', message: 'No se pudo escribir el archivo.' } as BookOutcome, '.book-failed', 'No se pudo hacer el libro: No se pudo escribir el archivo.'],
    [{ kind: 'printed' } as BookOutcome, '.book-printed', 'El libro se abrió en la impresión: elige «Guardar como PDF» para guardarlo.'],
  ])('shows the outcome %o', async (outcome, selector, text) => {
    const { maker, calls } = handMaker();
    const { container } = open(maker, 'es');
    fireEvent.click($(container, '.book-make'));
    calls[0].end(outcome);
    await waitFor(() => expect(container.querySelector(selector)?.textContent).toBe(text));
  });

  it('shows a maker that throws as a failure', async () => {
    const maker: BookMaker = { make: () => Promise.reject(new Error('sin memoria')) };
    const { container } = open(maker);
    fireEvent.click($(container, '.book-make'));
    await waitFor(() => expect($(container, '.book-failed').textContent).toBe('The book could not be made: sin memoria'));
  });

  it('waits for the whole conversation before it makes a book, and offers its months once they are all in', () => {
    const { maker, calls } = handMaker();
    const view = render(<BookSheet messages={messages.slice(0, 1)} complete={false} chat={chat} maker={maker} locale="en" onClose={vi.fn()} />);
    expect(view.container.querySelector('.book-arriving')?.textContent).toBe('The book can be made once the whole conversation has loaded.');
    expect($<HTMLButtonElement>(view.container, '.book-make').disabled).toBe(true);
    view.rerender(<BookSheet messages={messages} complete chat={chat} maker={maker} locale="en" onClose={vi.fn()} />);
    expect(view.container.querySelector('.book-arriving')).toBeNull();
    expect([...view.container.querySelectorAll('.book-to option')].map((o) => (o as HTMLOptionElement).value)).toEqual(['2024-01', '2024-02', '2024-04']);
    expect($<HTMLSelectElement>(view.container, '.book-to').value).toBe('2024-04');
    fireEvent.click($(view.container, '.book-make'));
    expect(calls).toHaveLength(1);
    expect(calls[0].request).not.toHaveProperty('from');
    expect(calls[0].request).not.toHaveProperty('to');
  });

  it('stops the book when the sheet goes away while it is being made', () => {
    const { maker, calls } = handMaker();
    const { container } = open(maker);
    fireEvent.click($(container, '.book-make'));
    cleanup();
    expect(calls[0].signal.aborted).toBe(true);
    expect(container.querySelector('.book-sheet')).toBeNull();
  });
});

describe('chat info sheet', () => {
  const infoProps = {
    messages, media: resolver([]), title: 'Ana y Luis', subtitle: null, locale: 'en' as const,
    onJumpToMessage: vi.fn(), onJumpToMonth: vi.fn(), onClose: vi.fn(),
  };

  it('offers a book only when given a maker, and opens its sheet', () => {
    const without = render(<InfoSheet {...infoProps} />);
    expect(without.container.querySelector('.book-open')).toBeNull();
    cleanup();
    const { container } = render(<InfoSheet {...infoProps} book={{ chat, maker: handMaker().maker }} />);
    expect($(container, '.book-open').textContent).toBe('📖 Make a book');
    fireEvent.click($(container, '.book-open'));
    expect($(container, '.book-sheet h2').textContent).toBe('A book of this chat');
  });

  it('keeps the info sheet open when Escape closes the book sheet, and gives the keyboard back to its button', () => {
    const onClose = vi.fn();
    const { container } = render(<InfoSheet {...infoProps} onClose={onClose} book={{ chat, maker: handMaker().maker }} />);
    $(container, '.book-open').focus();
    fireEvent.click($(container, '.book-open'));
    expect(document.activeElement).toBe(container.querySelector('.book-make'));
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(container.querySelector('.book-sheet')).toBeNull();
    expect(document.activeElement).toBe(container.querySelector('.book-open'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
