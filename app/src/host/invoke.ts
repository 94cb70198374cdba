// Command invocation over the host bridge. Resolves with the parsed result; rejects with the host's text.
import type { KivoraHost } from './environment';

function bridge(): KivoraHost {
  const host = window.kivoraHost;
  if (!host) throw new Error('kivoraHost bridge is not available');
  return host;
}

export function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return bridge().invoke(cmd, args) as Promise<T>;
}
