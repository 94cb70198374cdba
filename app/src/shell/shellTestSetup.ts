// What the desktop shell's page tests share: a fake host around every test and small memory files.
import { cleanup } from '@testing-library/preact';
import { afterEach, beforeEach, vi } from 'vitest';
import { type FakeHost, installFakeHost, memoryFileBytes } from '../host/fakeHost';

/** The bytes of a memory file with one message from Luis. */
export function memoryFile(title: string, text = 'hola'): Uint8Array {
  return memoryFileBytes({
    manifest: { title, displayName: title, meSender: 'Ana', participants: ['Ana', 'Luis'] },
    chat: { messages: [{ id: 1, ts: '2024-01-01T10:00:00', sender: 'Luis', kind: 'text', text }] },
    media: [],
  });
}

/** Installs a fresh fake host and a Spanish page before each test, and clears up after; returns the current host. */
export function useShellTestEnvironment(): () => FakeHost {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost();
    localStorage.clear();
    localStorage.setItem('kivorachat.locale.v1', 'es');
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {} }));
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    document.documentElement.removeAttribute('data-skin');
    document.documentElement.removeAttribute('style');
  });
  return () => host;
}
