// The configuration of a stand-alone page: a pre-built page brings its own, imports use the built-in one.
import type { MediaResolver, Message } from '../records';

export interface PageConfig {
  title: string;
  subtitle?: string;
  meSender: string;
  defaultSkin?: string;
  dedication?: string;
  signature?: string;
}

/**
 * Every imported export shows as this chat. Its subtitle is the export's own months and its own
 * sender the reader's answer to the page's question, so neither is fixed here.
 */
export const BUILTIN_PAGE_CONFIG: PageConfig = {
  title: 'Nuestra conversación',
  meSender: '',
  defaultSkin: 'classic',
};

/** What a pre-built page defines as `window.__DEDUZIZU__` before the page's code runs. */
export interface PrebuiltPageData {
  config: PageConfig;
  messages: Message[];
  mediaFiles: string[];
}

declare global {
  interface Window {
    __DEDUZIZU__?: PrebuiltPageData | null;
  }
}

export function readPrebuiltPage(win: Window = window): PrebuiltPageData | null {
  return win.__DEDUZIZU__ ?? null;
}

const utf8 = new TextEncoder();
const UNRESERVED = /[A-Za-z0-9\-_.!~*'()]/;

/**
 * Percent-encodes every UTF-8 byte except ASCII letters, digits and - _ . ! ~ * ' ( ), as
 * encodeURIComponent does, but without throwing on a lone surrogate (which becomes U+FFFD).
 */
export function encodeMediaName(name: string): string {
  let out = '';
  for (const byte of utf8.encode(name)) {
    const char = String.fromCharCode(byte);
    out += byte < 0x80 && UNRESERVED.test(char) ? char : '%' + byte.toString(16).toUpperCase().padStart(2, '0');
  }
  return out;
}

/** The "media" folder beside a pre-built page, holding exactly the files it lists. */
export function prebuiltMediaResolver(mediaFiles: readonly string[]): MediaResolver {
  const names = new Set(mediaFiles);
  return {
    has: (name) => names.has(name),
    url: (name) => (names.has(name) ? `./media/${encodeMediaName(name)}` : undefined),
  };
}
