// What the page can tell about where it runs, without loading any host module.

/** The bridge that the host's web view injects before the page starts. */
export interface KivoraHost {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    kivoraHost?: KivoraHost;
  }
}

export function hasHostBridge(): boolean {
  return typeof window !== 'undefined' && window.kivoraHost !== undefined;
}

/** On Android the page moves file bytes itself instead of handing paths to the host. */
export function isAndroid(userAgent: string = typeof navigator === 'undefined' ? '' : navigator.userAgent): boolean {
  return userAgent.toLowerCase().includes('android');
}
