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

  /** Imports a chat text under the given archive and chat file names; resolves once the chat shows. */
  async function importChat(chat: string, chatName = '_chat.txt', zipName = 'e.zip') {
    const view = render(<StandaloneShell />);
    const input = view.container.querySelector<HTMLInputElement>('.import-drop input')!;
    Object.defineProperty(input, 'files', { value: [new File([buildZip([{ name: chatName, data: chat }]) as BlobPart], zipName)] });
    fireEvent.change(input);
    await waitFor(() => expect(view.container.querySelector('.chat')).not.toBeNull());
    return view;
  }

  const sides = (container: Element) => [...container.querySelectorAll('.row')].map((row) => `${row.classList.contains('out') ? 'out' : 'in'}:${row.querySelector('.text')?.textContent}`);
  const choices = () => [...document.querySelectorAll('.me-prompt .skin-option')].map((b) => `${b.textContent}${b.classList.contains('active') ? '*' : ''}`);

  const group = [
    '[3/2/21, 10:00] Ana: hola',
    '[3/2/21, 10:01] Luis: qué tal',
    '[3/2/21, 10:02] Marta: bien',
    '[3/2/21, 10:03] Ana: me alegro',
    '[4/2/21, 10:04] Luis: genial',
    '[4/2/21, 10:05] Marta: y tú',
    '[1/5/22, 10:06] Luis: adiós',
  ].join('\n');

  it('shows the export\'s own months and asks who the reader is, most active sender first', async () => {
    const { container } = await importChat(group);
    expect(container.querySelector('.chat-header .subtitle')?.textContent).toBe('febrero 2021 – mayo 2022');
    expect(choices()).toEqual(['Luis', 'Ana', 'Marta', 'Ninguno de ellos']);
    expect(sides(container).every((side) => side.startsWith('in:'))).toBe(true);
    fireEvent.click([...document.querySelectorAll('.me-prompt button')].find((b) => b.textContent === 'Marta')!);
    expect(document.querySelector('.me-prompt')).toBeNull();
    expect(sides(container)).toContain('out:bien');
    expect(JSON.parse(localStorage.getItem('kivorachat.settings.v1')!).meSender).toBe('Marta');
    expect([...container.querySelectorAll('.sender-name')].map((n) => n.textContent)).toEqual(['Ana', 'Luis', 'Ana', 'Luis', 'Luis']);
  });

  it('leaves every message on the left for "none of them", and does not ask again once answered', async () => {
    const first = await importChat(group);
    fireEvent.click(document.querySelector('.me-prompt .none')!);
    expect(sides(first.container).every((side) => side.startsWith('in:'))).toBe(true);
    expect(JSON.parse(localStorage.getItem('kivorachat.settings.v1')!).meSender).toBe('');
    cleanup();
    localStorage.setItem('kivorachat.settings.v1', JSON.stringify({ meSender: 'Ana' }));
    const again = await importChat(group);
    expect(document.querySelector('.me-prompt')).toBeNull();
    expect(sides(again.container)).toContain('out:hola');
  });

  it.each([
    ['the chat file', 'WhatsApp Chat with Ana.txt', 'export.zip'],
    ['the archive', '_chat.txt', 'Chat de WhatsApp con ana.zip'],
  ])('takes the other person from the name of %s and offers the remaining sender first', async (_, chatName, zipName) => {
    const pair = '[3/2/21, 10:00] Ana: hola\n[3/2/21, 10:01] Ana: ¿estás?\n[3/2/21, 10:02] Luis: sí\n[3/2/21, 10:03] Luis: aquí';
    const { container } = await importChat(pair, chatName, zipName);
    expect(choices()).toEqual(['Luis*', 'Ana', 'Ninguno de ellos']);
    expect(sides(container)).toEqual(['in:hola', 'in:¿estás?', 'out:sí', 'out:aquí']);
    expect(container.querySelector('.sender-name')).toBeNull();
  });
});
