// Media of a memory opened by the host: served by its kivora scheme, and photos, stickers, voice notes
// and videos by the host's local media server when it runs, which the web view's player reads by ranges.
import { kindOfFileName, type AttachmentKind, type MediaResolver } from '../records';

/** "kivora://localhost/<id>/<name as one URI component>". */
export function hostMediaUrl(id: string, fileName: string): string {
  return `kivora://localhost/${id}/${encodeURIComponent(fileName)}`;
}

const SERVER_URL = /^http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]+\/([0-9a-f]{16})\/(.*)$/;

/** Whether `url` is a file served by the host's media server. */
export function servedByHost(url: string): boolean {
  return SERVER_URL.test(url);
}

/**
 * The kivora URL of a file served by the media server, for links: a link is a navigation, and the
 * host hands http(s) navigations to the user's browser, which must never see the server's secret.
 * Any other URL comes back as it is.
 */
export function linkableMediaUrl(url: string): string {
  const served = SERVER_URL.exec(url);
  return served ? `kivora://localhost/${served[1]}/${served[2]}` : url;
}

/** Kinds that the page shows or plays in place; documents keep the scheme, whose links the host opens. */
const SERVED_KINDS: ReadonlySet<AttachmentKind> = new Set(['image', 'sticker', 'audio', 'video']);

/**
 * `serverBase` is the media server's "http://127.0.0.1:<port>/<secret>/", or null when there is
 * none; a media file's URL there is the base, the memory id, "/" and the name as one component.
 */
export function hostMediaResolver(id: string, media: readonly string[], serverBase: string | null = null): MediaResolver {
  const names = new Set(media);
  const url = (fileName: string) =>
    serverBase !== null && SERVED_KINDS.has(kindOfFileName(fileName))
      ? `${serverBase}${id}/${encodeURIComponent(fileName)}`
      : hostMediaUrl(id, fileName);
  return {
    has: (fileName) => names.has(fileName),
    url: (fileName) => (names.has(fileName) ? url(fileName) : undefined),
  };
}
