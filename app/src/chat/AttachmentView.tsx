import type { VNode } from 'preact';
import type { Attachment, Locale, MediaResolver } from '../records';
import { translate } from '../i18n/catalogue';
import { AudioPlayer } from './AudioPlayer';
import { isOnDemand, loadableUrl } from '../media/onDemand';
import { element } from './element';
import { VideoAttachment } from './VideoAttachment';

/** What the bubble shows instead when a file made on demand cannot be made (a damaged stream in its archive). */
type Failed = () => HTMLElement;

/**
 * Gives `el` its address: at once, or for a file made on demand once it is made. Such an element
 * keeps the resolver's address in `data-media`, the name the gallery knows it by.
 */
function setAddress(el: HTMLElement, attribute: 'src' | 'href', url: string, failed: Failed): void {
  if (!isOnDemand(url)) {
    el.setAttribute(attribute, url);
    return;
  }
  el.dataset.media = url;
  loadableUrl(url).then(
    (made) => el.setAttribute(attribute, made),
    () => el.replaceWith(failed()),
  );
}

function image(className: string, url: string, failed: Failed): HTMLElement {
  const img = document.createElement('img');
  img.className = className;
  // Lazy before the source is set: an image given its source first starts loading at once.
  img.setAttribute('loading', 'lazy');
  img.alt = '';
  setAddress(img, 'src', url, failed);
  return img;
}

function link(url: string, text: string, failed: Failed): HTMLAnchorElement {
  const a = document.createElement('a');
  a.className = 'file-chip';
  setAddress(a, 'href', url, failed);
  a.textContent = text;
  return a;
}

/** The line for media left out of the export, under the document's name when the export gave it. */
function omittedNote(att: Attachment, locale: Locale): HTMLElement {
  const note = element('div', 'media-missing');
  if (att.title) note.appendChild(element('div', 'doc-title', `📄 ${att.title}`));
  note.appendChild(document.createTextNode(`📎 ${translate(locale, 'chat.media_missing')}`));
  return note;
}

/**
 * The attachment of a bubble. Voice notes and videos hold state and are small Preact trees, given
 * here as the tree to mount; everything else is plain markup built directly, which is several
 * times cheaper across the thousands of photos of a long conversation. A photo's click is handled
 * by the list's one delegated listener (`photoUrlAt`).
 */
export function attachmentContent(att: Attachment, media: MediaResolver, locale: Locale): HTMLElement | VNode {
  if (att.omitted) return omittedNote(att, locale);
  const url = media.has(att.fileName) ? media.url(att.fileName) : undefined;
  if (url === undefined) {
    return element('div', 'media-missing', `📎 ${translate(locale, 'chat.file_missing')} ${att.fileName}`);
  }
  const failed = () => element('div', 'media-missing', `📎 ${translate(locale, 'chat.file_damaged')} ${att.fileName}`);
  switch (att.kind) {
    case 'image':
      return image('photo', url, failed);
    case 'sticker':
      return image('sticker-img', url, failed);
    case 'audio':
      return <AudioPlayer src={url} fileName={att.fileName} locale={locale} />;
    case 'video':
      return <VideoAttachment src={url} fileName={att.fileName} locale={locale} />;
    case 'vcard': {
      const card = link(url, `👤 ${att.fileName}`, failed);
      card.download = att.fileName;
      return card;
    }
    default: {
      const doc = link(url, `📄 ${att.fileName}`, failed);
      doc.target = '_blank';
      doc.rel = 'noopener noreferrer';
      return doc;
    }
  }
}

/** The address of the photo a click landed on, if it landed on one. */
export function photoUrlAt(target: EventTarget | null): string | null {
  const photo = target instanceof Element ? target.closest('img.photo') : null;
  return photo?.getAttribute('data-media') ?? photo?.getAttribute('src') ?? null;
}
