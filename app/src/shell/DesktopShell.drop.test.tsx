import { render, waitFor } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { BAD_FILE_TEXT, memoryId } from '../host/fakeHost';
import { dropFiles } from '../testing/dropFiles';
import { DesktopShell } from './DesktopShell';
import { memoryFile, useShellTestEnvironment } from './shellTestSetup';

const host = useShellTestEnvironment();

describe('dropping a memory file onto the desktop window', () => {
  it('imports it through the bytes path and shows its chat, as the open button would', async () => {
    const bytes = memoryFile('Soltado');
    const id = memoryId(bytes);
    const view = render(<DesktopShell />);
    await waitFor(() => expect(host().commands('fs.exists').length).toBeGreaterThan(0));
    const event = dropFiles([new File(['notas'], 'notas.pdf'), new File([bytes as BlobPart], 'Soltado.kivora')]);
    expect(event.defaultPrevented).toBe(true);
    await waitFor(() => expect(view.container.querySelector('#m1 .text')?.textContent).toBe('hola'));
    expect(host().commands('open_kivora')).toHaveLength(1);
    expect(Array.from(host().files.get(`kivoras/${id}.kivora`) ?? [])).toEqual(Array.from(bytes));
    expect(JSON.parse(host().text('kivoras/index.json') ?? '[]')[0]).toMatchObject({ id, title: 'Soltado' });
  });

  it('shows the busy state while it opens and the host\u2019s text when it fails', async () => {
    const view = render(<DesktopShell />);
    const button = () => view.container.querySelector<HTMLButtonElement>('.kv-open')!;
    await waitFor(() => expect(host().commands('fs.exists').length).toBeGreaterThan(0));
    dropFiles([new File(['corrupto'], 'roto.kivora')]);
    expect(button().disabled).toBe(true);
    expect(button().textContent).toBe('Abriendo…');
    await waitFor(() => expect(view.container.querySelector('.error')?.textContent).toBe(BAD_FILE_TEXT));
    expect(button().disabled).toBe(false);
    expect(host().text('kivoras/index.json')).toBeUndefined();
  });

  it('ignores a dropped file that the library does not keep', async () => {
    const view = render(<DesktopShell />);
    await waitFor(() => expect(host().commands('fs.exists').length).toBeGreaterThan(0));
    dropFiles([new File(['jpg'], 'foto.jpg')]);
    expect(view.container.querySelector<HTMLButtonElement>('.kv-open')!.disabled).toBe(false);
    // Nothing starts later either.
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(host().commands('open_kivora')).toHaveLength(0);
    expect(view.container.querySelector('.error')).toBeNull();
  });
});
