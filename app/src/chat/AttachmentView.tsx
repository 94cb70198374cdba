import type { VNode } from 'preact';
import type { Attachment, Locale, MediaResolver } from '../records';
import { translate } from '../i18n/catalogue';
import { AudioPlayer } from './AudioPlayer';
import { element } from './element';
import { VideoAttachment } from './VideoAttachment';

function image(className: string, url: string): HTMLElement {
  const img = document.createElement('img');
  img.className = className;
  // Lazy before the source is set: an image given its source first starts loading at once.
  img.setAttribute('loading', 'lazy');
  img.alt = '';
  img.src = url;
  return img;
}

function link(url: string, text: string): HTMLAnchorElement {
  const a = document.createElement('a');
  a.className = 'file-chip';
  a.href = url;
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
  switch (att.kind) {
    case 'image':
      return image('photo', url);
    case 'sticker':
      return image('sticker-img', url);
    case 'audio':
      return <AudioPlayer src={url} fileName={att.fileName} locale={locale} />;
    case 'video':
      return <VideoAttachment src={url} fileName={att.fileName} locale={locale} />;
    case 'vcard': {
      const card = link(url, `👤 ${att.fileName}`);
      card.download = att.fileName;
      return card;
    }
    default: {
      const doc = link(url, `📄 ${att.fileName}`);
      doc.target = '_blank';
      doc.rel = 'noopener noreferrer';
      return doc;
    }
  }
}

/** The address of the photo a click landed on, if it landed on one. */
export function photoUrlAt(target: EventTarget | null): string | null {
  const photo = target instanceof Element ? target.closest('img.photo') : null;
  return photo?.getAttribute('src') ?? null;
}
