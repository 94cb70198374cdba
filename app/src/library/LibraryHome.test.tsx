import { cleanup, fireEvent, render, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { type FakeHost, installFakeHost } from '../host/fakeHost';
import type { LibraryEntry } from './entry';
import { failureText, LibraryHome } from './LibraryHome';

const ENTRIES: LibraryEntry[] = [
  {
    id: 'aaaaaaaaaaaaaaaa',
    title: 'Nosotros',
    dateRange: { from: '2021-03-04T10:00:00', to: '2023-01-02T08:30:00' },
    file: 'kivoras/aaaaaaaaaaaaaaaa.kivora',
    addedAt: '2024-01-01T00:00:00.000Z',
  },
  { id: 'bbbbbbbbbbbbbbbb', title: 'Sin fechas', file: 'kivoras/bbbbbbbbbbbbbbbb.kivora', addedAt: '2024-01-01T00:00:00.000Z' },
];

function deferred() {
  let resolve!: () => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<void>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

function renderHome(props: Partial<Parameters<typeof LibraryHome>[0]> = {}) {
  const actions = {
    onLocaleChange: vi.fn(),
    onImport: vi.fn(async () => undefined),
    onSelect: vi.fn(async () => undefined),
    onRemove: vi.fn(async () => undefined),
  };
  const view = render(<LibraryHome library={ENTRIES} activeId={null} locale="es" {...actions} {...props} />);
  const $ = (selector: string) => view.container.querySelector(selector);
  const $$ = (selector: string) => [...view.container.querySelectorAll(selector)];
  return { ...view, ...actions, $, $$ };
}

let host: FakeHost;
beforeEach(() => {
  host = installFakeHost();
});
afterEach(cleanup);

describe('LibraryHome drawing', () => {
  it('draws the header, the wordmark star and the texts of the locale', () => {
    const { $, $$ } = renderHome({ locale: 'en' });
    expect($('.kivora-home > .kv-brand > h1.kv-wordmark')?.textContent).toBe(' KivoraChat');
    const star = $('.kv-wordmark svg.kv-star');
    expect(star?.getAttribute('viewBox')).toBe('0 0 100 100');
    expect(star?.querySelectorAll('path')).toHaveLength(1);
    expect(star?.querySelector('path')?.getAttribute('d')).toBe('M 50 0 Q 50 50 100 50 Q 50 50 50 100 Q 50 50 0 50 Q 50 50 50 0 Z');
    expect(star?.querySelector('path')?.getAttribute('fill')).toBe('#D9A86C');
    expect($('.kv-brand h1 + .locale-switch')).not.toBeNull();
    expect($('.kivora-home > .kv-body > p.kv-tagline')?.textContent).toBe('Your memories, with you forever.');
    expect($('.kv-open')?.textContent).toBe('Open a memory');
    expect($$('.kv-body li')).toHaveLength(2);
    expect($('.kv-empty')).toBeNull();
    expect($('.error')).toBeNull();
  });

  it('shows each entry with its title and the date parts of its range', () => {
    const { $$ } = renderHome({ activeId: 'bbbbbbbbbbbbbbbb' });
    const [first, second] = $$('.kv-body li');
    const [entry, remove] = [...first.querySelectorAll('button')];
    expect(entry.querySelector('b')?.textContent).toBe('Nosotros');
    expect(entry.querySelector('span')?.textContent).toBe('2021-03-04 – 2023-01-02');
    expect(entry.className).toBe('');
    expect(remove.className).toBe('remove');
    expect(remove.textContent).toBe('✕');
    expect(remove.getAttribute('aria-label')).toBe('Quitar de la biblioteca');
    expect(remove.getAttribute('title')).toBe('Quitar de la biblioteca');
    const activeEntry = second.querySelector('button');
    expect(activeEntry?.className).toBe('active');
    expect(activeEntry?.textContent).toBe('Sin fechas');
    expect(activeEntry?.querySelector('span')).toBeNull();
  });

  it.each([
    ['es', 'Aún no has abierto ningún kivora. Abre tu primer kivora para guardarlo aquí.'],
    ['en', "You haven't opened any memory yet. Open your first one to save it here."],
  ] as const)('tells an empty library in %s', (locale, text) => {
    const { $, $$ } = renderHome({ library: [], locale });
    expect($$('.kv-body li')).toHaveLength(0);
    expect($('.kv-empty')?.textContent).toBe(text);
  });

  it('reports a language change', () => {
    const { getByText, onLocaleChange } = renderHome();
    fireEvent.click(getByText('English'));
    expect(onLocaleChange).toHaveBeenCalledWith('en');
  });
});

describe('LibraryHome actions', () => {
  it('is busy while an import runs and imports the picked path', async () => {
    host.nextPickedPath = '/home/ana/m.kivora';
    const pending = deferred();
    const onImport = vi.fn(() => pending.promise);
    const { $, $$ } = renderHome({ onImport });
    fireEvent.click($('.kv-open')!);
    await waitFor(() => expect(onImport).toHaveBeenCalledWith('/home/ana/m.kivora'));
    expect($('.kv-open')?.textContent).toBe('Abriendo…');
    expect(($('.kv-open') as HTMLButtonElement).disabled).toBe(true);
    const [entryButton, removeButton] = $$('li')[0].querySelectorAll('button');
    expect(entryButton.disabled).toBe(true);
    expect(removeButton.disabled).toBe(false);
    pending.resolve();
    await waitFor(() => expect($('.kv-open')?.textContent).toBe('Abrir un kivora'));
    expect(($('.kv-open') as HTMLButtonElement).disabled).toBe(false);
  });

  it('does nothing and shows nothing when the dialog is cancelled', async () => {
    host.nextPickedPath = null;
    const { $, onImport } = renderHome();
    fireEvent.click($('.kv-open')!);
    await waitFor(() => expect(host.commands('dialog.open')).toHaveLength(1));
    await waitFor(() => expect(($('.kv-open') as HTMLButtonElement).disabled).toBe(false));
    expect(onImport).not.toHaveBeenCalled();
    expect($('.error')).toBeNull();
  });

  it('shows the host text exactly and clears it on the next action', async () => {
    host.nextPickedPath = '/home/ana/m.kivora';
    const hostText = 'llave incorrecta o archivo corrupto <b>';
    const onImport = vi.fn(async () => Promise.reject(hostText));
    const { $, onSelect } = renderHome({ onImport });
    fireEvent.click($('.kv-open')!);
    await waitFor(() => expect($('p.error')?.textContent).toBe(hostText));
    expect($('p.error')?.children).toHaveLength(0);
    fireEvent.click($('li button')!);
    await waitFor(() => expect(onSelect).toHaveBeenCalledWith('aaaaaaaaaaaaaaaa'));
    expect($('.error')).toBeNull();
  });

  it('shows a failed select', async () => {
    const onSelect = vi.fn(async () => Promise.reject(new Error('no existe el archivo')));
    const { $ } = renderHome({ onSelect });
    fireEvent.click($('li button')!);
    await waitFor(() => expect($('.error')?.textContent).toBe('no existe el archivo'));
  });

  it('asks before removing and removes nothing when the answer is no', async () => {
    host.askAnswer = false;
    const outer = vi.fn();
    const { $, onRemove } = renderHome();
    $('.kv-body ul')!.addEventListener('click', outer);
    fireEvent.click($('li .remove')!);
    await waitFor(() => expect(host.commands('dialog.ask')).toHaveLength(1));
    expect(host.commands('dialog.ask')[0].args).toEqual({ message: '¿Quitar este kivora de la biblioteca? Se borrará la copia guardada.' });
    expect(onRemove).not.toHaveBeenCalled();
    expect(outer).not.toHaveBeenCalled();
  });

  it('removes after a yes and shows a failed removal', async () => {
    const onRemove = vi.fn(async () => Promise.reject('no se pudo escribir el índice'));
    const { $$, $ } = renderHome({ onRemove, locale: 'en' });
    fireEvent.click($$('li .remove')[1]);
    await waitFor(() => expect(onRemove).toHaveBeenCalledWith('bbbbbbbbbbbbbbbb'));
    expect(host.commands('dialog.ask')[0].args.message).toBe('Remove this memory from the library? The saved copy will be deleted.');
    await waitFor(() => expect($('.error')?.textContent).toBe('no se pudo escribir el índice'));
  });

  it('imports a startup file once, as the open button would', async () => {
    const onStartupTaken = vi.fn();
    const { onImport, rerender } = renderHome({ startupPath: '/tmp/start.kivora', onStartupTaken });
    await waitFor(() => expect(onImport).toHaveBeenCalledWith('/tmp/start.kivora'));
    expect(onStartupTaken).toHaveBeenCalledTimes(1);
    rerender(<LibraryHome library={ENTRIES} activeId={null} locale="es" onLocaleChange={vi.fn()} onImport={onImport} onSelect={vi.fn()} onRemove={vi.fn()} startupPath={null} />);
    expect(onImport).toHaveBeenCalledTimes(1);
    expect(host.commands('dialog.open')).toHaveLength(0);
  });
});

describe('failure text', () => {
  it.each([
    [new Error('mensaje'), 'mensaje'],
    ['texto del host', 'texto del host'],
    [42, '42'],
    [null, 'null'],
  ])('of %j', (failure, text) => {
    expect(failureText(failure)).toBe(text);
  });
});
