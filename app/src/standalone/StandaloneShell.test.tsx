import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildZip } from '../import/testZip';
import type { Message } from '../records';
import type { PrebuiltPageData } from './pageConfig';
import { StandaloneShell } from './StandaloneShell';

const SETTINGS_KEY = 'kivorachat.settings.v1';

const messages: Message[] = [
  { id: 0, ts: '2021-02-01T10:00:00', sender: 'Ana', kind: 'text', text: 'hola Luis' },
  { id: 1, ts: '2021-02-01T10:01:00', sender: 'Luis', kind: 'media', attachment: { fileName: 'foto playa.jpg', mediaKey: null, kind: 'image', omitted: false } },
];
const page: PrebuiltPageData = {
  config: { title: 'Ana y Luis', subtitle: 'feb 2021', meSender: 'Luis', defaultSkin: 'kivorachat', dedication: 'Para ti', signature: 'Luis' },
  messages,
  mediaFiles: ['foto playa.jpg'],
};

beforeEach(() => {
  localStorage.clear();
  Element.prototype.scrollIntoView = () => {};
  vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: () => 'blob:imported' }));
});
afterEach(() => {
  cleanup();
  delete window.__DEDUZIZU__;
  vi.unstubAllGlobals();
  document.documentElement.removeAttribute('data-skin');
});

describe('StandaloneShell with a pre-built page', () => {
  it('shows the welcome card, then the chat with media from the folder beside the page', async () => {
    window.__DEDUZIZU__ = page;
    const { container } = render(<StandaloneShell />);
    expect(container.querySelector('.welcome-name')?.textContent).toBe('Ana y Luis');
    expect(container.querySelector('.welcome-dedication')?.textContent).toBe('Para ti');
    expect(document.documentElement.getAttribute('data-skin')).toBe('kivorachat');
    fireEvent.click(screen.getByText('Entrar 🤍'));
    await waitFor(() => expect(container.textContent).toContain('hola Luis'));
    expect(container.querySelector('.welcome')).toBeNull();
    await waitFor(() => expect(container.querySelector('img[src="./media/foto%20playa.jpg"]')).not.toBeNull());
  });

  it('follows the saved settings: title, hidden dedication, and a skin that is not built in becomes classic', () => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ displayName: 'Nosotros', showDedication: false, skin: 'nope' }));
    window.__DEDUZIZU__ = page;
    const { container } = render(<StandaloneShell />);
    expect(container.querySelector('.welcome-name')?.textContent).toBe('Nosotros');
    expect(container.querySelector('.welcome-dates')?.textContent).toBe('feb 2021');
    expect(container.querySelector('.welcome-note')).toBeNull();
    expect(document.documentElement.getAttribute('data-skin')).toBe('classic');
  });
});

describe('StandaloneShell without a pre-built page', () => {
  it('imports an export and shows its chat with the built-in configuration', async () => {
    const { container } = render(<StandaloneShell />);
    expect(document.documentElement.getAttribute('data-skin')).toBe('classic');
    const input = container.querySelector<HTMLInputElement>('.import-drop input')!;
    const chat = '[1/2/21, 10:00] Ana: buenos días\n[1/2/21, 10:01] Ana: <attached: a.jpg>';
    const zip = buildZip([{ name: '_chat.txt', data: chat }, { name: 'a.jpg', data: 'j' }]);
    Object.defineProperty(input, 'files', { value: [new File([zip as BlobPart], 'e.zip')] });
    fireEvent.change(input);
    await waitFor(() => expect(container.textContent).toContain('buenos días'));
    expect(container.querySelector('.import')).toBeNull();
    expect(container.textContent).toContain('Nuestra conversación');
    await waitFor(() => expect(container.querySelector('img[src="blob:imported"]')).not.toBeNull());
  });
});
