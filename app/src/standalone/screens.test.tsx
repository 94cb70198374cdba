import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildZip } from '../import/testZip';
import type { ImportResult } from '../import/exportArchive';
import { ImportScreen, IMPORT_TEXTS } from './ImportScreen';
import { WelcomeCard } from './WelcomeCard';

afterEach(cleanup);

function choose(input: HTMLInputElement, files: File[]) {
  Object.defineProperty(input, 'files', { value: files, configurable: true });
  fireEvent.change(input);
}

const zipFile = (bytes: Uint8Array, name = 'export.zip') => new File([bytes as BlobPart], name, { type: 'application/zip' });

describe('ImportScreen', () => {
  beforeEach(() => {
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: () => 'blob:test' }));
  });
  afterEach(() => vi.unstubAllGlobals());

  const input = (container: Element) => container.querySelector<HTMLInputElement>('label.import-drop input[type=file]')!;

  it('shows heading, introduction, drop zone and note, with a hidden zip input inside the label', () => {
    const { container } = render(<ImportScreen onLoaded={() => {}} />);
    const card = container.querySelector('.import > .import-card')!;
    expect([...card.children].map((el) => el.textContent)).toStrictEqual([
      IMPORT_TEXTS.heading, IMPORT_TEXTS.intro, IMPORT_TEXTS.drop, IMPORT_TEXTS.note,
    ]);
    expect(input(container).accept).toBe('.zip,application/zip');
    expect(input(container).hidden).toBe(true);
    expect(card.lastElementChild!.className).toBe('import-note');
  });

  it('does nothing when the picker is cancelled', () => {
    const onLoaded = vi.fn();
    const { container } = render(<ImportScreen onLoaded={onLoaded} />);
    choose(input(container), []);
    expect(container.querySelector('.import-busy')).toBeNull();
    expect(onLoaded).not.toHaveBeenCalled();
  });

  it('shows the busy text, then hands over the result and stays busy', async () => {
    const onLoaded = vi.fn<(result: ImportResult) => void>();
    const { container } = render(<ImportScreen onLoaded={onLoaded} />);
    const chat = '[1/2/21, 10:00] Ana: hola\n[1/2/21, 10:01] Ana: <attached: a.jpg>';
    choose(input(container), [zipFile(buildZip([{ name: '_chat.txt', data: chat }, { name: 'a.jpg', data: 'j' }]))]);
    expect(container.querySelector('.import-busy')?.textContent).toBe(IMPORT_TEXTS.busy);
    expect(container.querySelector('.import-drop')).toBeNull();
    await waitFor(() => expect(onLoaded).toHaveBeenCalledTimes(1));
    expect(onLoaded.mock.calls[0][0].report).toStrictEqual({ mediaFiles: 1, resolved: 1, missing: [], omitted: 0 });
    expect(container.querySelector('.import-busy')).not.toBeNull();
  });

  it.each([
    ['a file that is not a ZIP', zipFile(new TextEncoder().encode('not a zip at all, sorry')), 'invalid zip data'],
    ['a ZIP without a text file', zipFile(buildZip([{ name: 'a.jpg', data: 'j' }])), 'No se encontró el archivo de chat (.txt) dentro del .zip.'],
  ])('shows the failure of %s and offers the drop zone again', async (_, file, message) => {
    const onLoaded = vi.fn();
    const { container } = render(<ImportScreen onLoaded={onLoaded} />);
    choose(input(container), [file]);
    await waitFor(() => expect(container.querySelector('.import-error')?.textContent).toBe(message));
    expect(container.querySelector('.import-busy')).toBeNull();
    expect(input(container)).not.toBeNull();
    expect(onLoaded).not.toHaveBeenCalled();
  });

  it('shows the general text for a failure that carries no message', async () => {
    const broken = { size: 100, slice: () => ({ arrayBuffer: () => Promise.reject(new Error('')) }) } as unknown as File;
    const { container } = render(<ImportScreen onLoaded={() => {}} />);
    choose(input(container), [broken]);
    await waitFor(() => expect(container.querySelector('.import-error')?.textContent).toBe(IMPORT_TEXTS.failed));
  });
});

describe('WelcomeCard', () => {
  const props = { title: 'Ana y Luis', subtitle: 'ene – mar 2021', dedication: 'Para ti,\ncon cariño', signature: 'Luis', onEnter: () => {} };

  it('shows portrait, name, dates, dedication with signature, and the enter button', () => {
    const onEnter = vi.fn();
    const { container } = render(<WelcomeCard {...props} showDedication onEnter={onEnter} />);
    const card = container.querySelector('.welcome > .welcome-card')!;
    expect([...card.children].map((el) => el.className)).toStrictEqual([
      'welcome-avatar', 'welcome-name', 'welcome-dates', 'welcome-note', 'welcome-enter',
    ]);
    expect(card.querySelector<HTMLImageElement>('.welcome-avatar')!.getAttribute('src')).toBe('./icon.svg');
    expect(card.querySelector<HTMLImageElement>('.welcome-avatar')!.alt).toBe('');
    expect(card.querySelector('.welcome-dedication')?.textContent).toBe('Para ti,\ncon cariño');
    expect(card.querySelector('.welcome-signature')?.textContent).toBe('— Luis');
    fireEvent.click(screen.getByText('Entrar 🤍'));
    expect(onEnter).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['hidden dedication', { showDedication: false }],
    ['empty dedication', { showDedication: true, dedication: '' }],
  ])('leaves out the note and signature with %s', (_, extra) => {
    const { container } = render(<WelcomeCard {...props} {...extra} />);
    expect(container.querySelector('.welcome-note')).toBeNull();
    expect(container.querySelector('.welcome-signature')).toBeNull();
  });

  it('leaves out empty dates and a missing signature, and inserts text as text', () => {
    const { container } = render(
      <WelcomeCard title="<b>x</b>" subtitle="" dedication="<i>hola</i>" showDedication onEnter={() => {}} />,
    );
    expect(container.querySelector('.welcome-dates')).toBeNull();
    expect(container.querySelector('.welcome-signature')).toBeNull();
    expect(container.querySelector('.welcome-name')?.textContent).toBe('<b>x</b>');
    expect(container.querySelector('b, i')).toBeNull();
  });
});
