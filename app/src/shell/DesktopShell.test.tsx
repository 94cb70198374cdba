import { fireEvent, render, waitFor } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { memoryId } from '../host/fakeHost';
import { DesktopShell } from './DesktopShell';
import { memoryFile, useShellTestEnvironment } from './shellTestSetup';

const VIEWER_SETTINGS_KEY = 'kivorachat.viewer-settings.v1';

const host = useShellTestEnvironment();

function renderShell() {
  const view = render(<DesktopShell />);
  return { ...view, $: (selector: string) => view.container.querySelector(selector) };
}

describe('DesktopShell', () => {
  it('stores the starting locale at once and every later change', async () => {
    localStorage.setItem('kivorachat.locale.v1', 'en');
    const { $, getByText } = renderShell();
    expect($('.kv-open')?.textContent).toBe('Open a memory');
    // A plain click, with no render or effect flushed after it: the choice must already be stored.
    (getByText('Español') as HTMLButtonElement).click();
    expect(localStorage.getItem('kivorachat.locale.v1')).toBe('es');
    await waitFor(() => expect($('.kv-open')?.textContent).toBe('Abrir un kivora'));
  });

  it('stores the language found at the first start', () => {
    localStorage.removeItem('kivorachat.locale.v1');
    renderShell();
    expect(localStorage.getItem('kivorachat.locale.v1')).toMatch(/^(es|en)$/);
  });

  it('shows the stored library with the default skin on the root', async () => {
    host().putFile('kivoras/index.json', JSON.stringify([{ id: 'aaaaaaaaaaaaaaaa', title: 'Guardado', file: 'kivoras/aaaaaaaaaaaaaaaa.kivora', addedAt: 'x' }]));
    const { $ } = renderShell();
    await waitFor(() => expect($('li b')?.textContent).toBe('Guardado'));
    expect(document.documentElement.getAttribute('data-skin')).toBe('classic');
  });

  it('imports, goes back, selects again without the host, and removes with the settings', async () => {
    const bytes = memoryFile('Nosotros', 'hola desde el archivo');
    const id = memoryId(bytes);
    host().putFile('/home/ana/nosotros.kivora', bytes);
    host().nextPickedPath = '/home/ana/nosotros.kivora';
    localStorage.setItem(VIEWER_SETTINGS_KEY, JSON.stringify({ [id]: { subtitle: 'x' }, other: { subtitle: 'y' } }));
    const { $, getByText } = renderShell();

    fireEvent.click($('.kv-open')!);
    await waitFor(() => expect(getByText('hola desde el archivo')).toBeTruthy());
    expect(host().commands('open_kivora_path_in_pieces')).toHaveLength(1);

    fireEvent.click($('[aria-label="Volver a mis kivoras"]')!);
    await waitFor(() => expect($('li button b')?.textContent).toBe('Nosotros'));
    expect($('li button.active')).toBeNull();

    fireEvent.click($('li button')!);
    await waitFor(() => expect(getByText('hola desde el archivo')).toBeTruthy());
    expect(host().commands('open_kivora_path_in_pieces')).toHaveLength(1);
    expect(host().commands('open_kivora')).toHaveLength(0);

    fireEvent.click($('[aria-label="Volver a mis kivoras"]')!);
    await waitFor(() => expect($('li .remove')).not.toBeNull());
    fireEvent.click($('li .remove')!);
    await waitFor(() => expect($('.kv-empty')).not.toBeNull());
    expect(JSON.parse(localStorage.getItem(VIEWER_SETTINGS_KEY) ?? '{}')).toEqual({ other: { subtitle: 'y' } });
    expect(host().registry.has(id)).toBe(false);
    expect(host().files.has(`kivoras/${id}.kivora`)).toBe(false);
  });

  it('reopens a library entry from its copy', async () => {
    const bytes = memoryFile('Guardado', 'mensaje guardado');
    const id = memoryId(bytes);
    host().putFile(`kivoras/${id}.kivora`, bytes);
    host().putFile('kivoras/index.json', JSON.stringify([{ id, title: 'Guardado', file: `kivoras/${id}.kivora`, addedAt: 'x' }]));
    const { $, getByText } = renderShell();
    await waitFor(() => expect($('li button')).not.toBeNull());
    fireEvent.click($('li button')!);
    await waitFor(() => expect(getByText('mensaje guardado')).toBeTruthy());
  });

  it('stays home when the copy now holds another memory', async () => {
    const listedId = '0123456789abcdef';
    host().putFile(`kivoras/${listedId}.kivora`, memoryFile('Cambiado', 'otro contenido'));
    host().putFile('kivoras/index.json', JSON.stringify([{ id: listedId, title: 'Guardado', file: `kivoras/${listedId}.kivora`, addedAt: 'x' }]));
    const { $ } = renderShell();
    await waitFor(() => expect($('li button')).not.toBeNull());
    fireEvent.click($('li button')!);
    await waitFor(() => expect(host().commands('open_kivora_path_in_pieces')).toHaveLength(1));
    await waitFor(() => expect(($('li button') as HTMLButtonElement).disabled).toBe(false));
    expect($('.kivora-home')).not.toBeNull();
    expect($('li button')?.className).toBe('active');
  });

  it('opens the file named on the command line at start', async () => {
    const bytes = memoryFile('Al arrancar', 'abierto al arrancar');
    host().putFile('/tmp/start.kivora', bytes);
    host().startupFile = '/tmp/start.kivora';
    const { getByText } = renderShell();
    await waitFor(() => expect(getByText('abierto al arrancar')).toBeTruthy());
    expect(host().commands('app.startup_file')).toHaveLength(1);
    expect(host().commands('dialog.open')).toHaveLength(0);
    expect(JSON.parse(host().text('kivoras/index.json') ?? '[]')[0].title).toBe('Al arrancar');
  });
});
