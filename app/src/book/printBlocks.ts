// The pieces of the printed book, built as plain DOM: the cover, the contents' lines, chapter and
// day headings and the messages as the chat shows them. Every text of a message is inserted as text.
import type { Attachment, Locale, MediaResolver, Message } from '../records';
import { isOwnMessage, timeOfDay } from '../records';
import { translate, type MessageKey } from '../i18n/catalogue';
import { element } from '../chat/element';
import { longDate, monthTitle } from '../chat/dates';
import { textBlock } from '../chat/textBlock';
import { nameColourIndex } from '../skins/uiColors';
import { callLabel, deletedLabel, mapAddress, placeLabel, viewOnceLabel, votesLabel } from '../chat/kinds/shownTexts';

export interface BlockContext {
  lang: Locale;
  media: MediaResolver;
  meSender: string;
  photos: boolean;
  /** Sender names open the runs of incoming messages. */
  names: boolean;
}

function say(ctx: { lang: Locale }, key: MessageKey): string {
  return translate(ctx.lang, key);
}

function block(className: string): HTMLElement {
  return element('div', `book-block ${className}`);
}

export interface CoverInput {
  title: string;
  subtitle?: string;
  participants: readonly string[];
  firstMonth: string;
  lastMonth: string;
  dedication?: string;
  lang: Locale;
}

export function coverBlock({ title, subtitle, participants, firstMonth, lastMonth, dedication, lang }: CoverInput): HTMLElement {
  const cover = element('div', 'book-cover');
  const heading = element('h1', 'book-cover-title', title);
  heading.dir = 'auto';
  cover.appendChild(heading);
  if (subtitle) cover.appendChild(element('div', 'book-cover-subtitle', subtitle)).setAttribute('dir', 'auto');
  if (participants.length > 0) {
    const names = element('div', 'book-cover-people');
    for (const name of participants) names.appendChild(element('bdi', 'book-cover-person', name));
    cover.appendChild(names);
  }
  const period = firstMonth === lastMonth
    ? monthTitle(firstMonth, lang)
    : `${monthTitle(firstMonth, lang)} – ${monthTitle(lastMonth, lang)}`;
  cover.appendChild(element('div', 'book-cover-period', period));
  if (dedication) cover.appendChild(element('p', 'book-cover-dedication', dedication)).setAttribute('dir', 'auto');
  return cover;
}

export function contentsHeading(lang: Locale): HTMLElement {
  const heading = block('book-contents-heading');
  heading.appendChild(element('h2', 'book-heading', say({ lang }, 'book.contents')));
  return heading;
}

/** One line of the contents; its page number is written once the chapters are laid out. */
export function contentsLine(month: string, anchor: string, lang: Locale): { line: HTMLElement; page: HTMLElement } {
  const line = block('book-toc-line');
  const link = document.createElement('a');
  link.className = 'book-toc-link';
  link.href = `#${anchor}`;
  link.appendChild(element('span', 'book-toc-month', monthTitle(month, lang)));
  link.appendChild(element('span', 'book-toc-leader'));
  const page = link.appendChild(element('span', 'book-toc-page'));
  line.appendChild(link);
  return { line, page };
}

export function chapterHeading(month: string, anchor: string, lang: Locale): HTMLElement {
  const heading = block('book-chapter');
  const title = element('h2', 'book-heading', monthTitle(month, lang));
  title.id = anchor;
  heading.appendChild(title);
  return heading;
}

export function dayHeading(ts: string, lang: Locale): HTMLElement {
  const day = block('book-day');
  day.appendChild(element('span', '', longDate(ts, lang)));
  return day;
}

/** The sender's name above a bubble, in the colour the palette gives that name. */
function senderName(sender: string): HTMLElement {
  const name = element('div', 'book-sender', sender);
  name.style.color = `var(--ui-name-${nameColourIndex(sender)})`;
  return name;
}

/** Puts the sender's name at the top of a message's bubble that has none. */
export function addSenderName(block: HTMLElement, sender: string): void {
  const bubble = block.querySelector('.book-bubble');
  if (bubble && !bubble.querySelector('.book-sender')) bubble.insertBefore(senderName(sender), bubble.firstChild);
}

/** A centred notice, or a bubble on its side; `withName` puts the sender's name above it. */
export function messageBlock(msg: Message, ctx: BlockContext, withName: boolean): HTMLElement {
  // A call the export gives as a notice is still the caller's: it goes on the caller's side.
  if (msg.kind === 'system' && !msg.call) {
    const notice = block('book-system');
    notice.appendChild(element('span', '', msg.text ?? '')).setAttribute('dir', 'auto');
    return notice;
  }
  const mine = isOwnMessage(msg.sender, ctx.meSender);
  const side = mine ? 'out' : 'in';
  const row = block(`book-msg ${side}`);
  const att = msg.attachment;
  const sticker = att?.kind === 'sticker' && ctx.photos && !att.omitted && !att.viewOnce && ctx.media.has(att.fileName);
  const photo = att?.kind === 'image' && ctx.photos && !att.omitted && !att.viewOnce && ctx.media.has(att.fileName);
  const bubble = element('div', `book-bubble${sticker ? ' book-sticker' : ''}${photo ? ' book-photo-bubble' : ''}`);
  if (withName && msg.sender) bubble.appendChild(senderName(msg.sender));
  for (const piece of content(msg, mine, ctx)) bubble.appendChild(piece);
  if (msg.text && !msg.deleted) {
    const text = textBlock(msg.text);
    text.className = 'book-text';
    text.dir = 'auto';
    bubble.appendChild(text);
  }
  const meta = element('div', 'book-meta');
  if (msg.edited) meta.appendChild(element('span', 'book-edited', say(ctx, 'chat.edited')));
  meta.appendChild(element('span', 'book-time', timeOfDay(msg.ts)));
  bubble.appendChild(meta);
  row.appendChild(bubble);
  return row;
}

function record(className: string, text: string): HTMLElement {
  const el = element('div', `book-record ${className}`, text);
  el.dir = 'auto';
  return el;
}

/** What stands in the bubble for a record the export only names, worded as the chat words it. */
function content(msg: Message, mine: boolean, ctx: BlockContext): HTMLElement[] {
  const out: HTMLElement[] = [];
  const att = msg.attachment;
  if (att?.viewOnce) out.push(chip('①', viewOnceLabel(att, ctx.lang)));
  else if (att) out.push(attachmentPiece(att, ctx));
  if (msg.call) {
    out.push(record(`book-call${msg.call.missed ? ' missed' : ''}`, `${msg.call.media === 'video' ? '🎥' : '📞'} ${callLabel(msg.call, ctx.lang)}`));
  }
  if (msg.location) {
    const place = element('div', 'book-record book-location');
    const label = placeLabel(msg.location);
    place.appendChild(element('div', 'book-location-name', `📍 ${label}`)).setAttribute('dir', 'auto');
    const where = placeLabel({ ...msg.location, name: '' });
    if (where !== label) place.appendChild(element('div', 'book-location-where', where));
    const address = mapAddress(msg.location);
    if (address !== null) {
      // On paper the address itself is the way to the map; in the PDF it is a link too.
      const link = place.appendChild(element('a', 'book-location-url', address)) as HTMLAnchorElement;
      link.href = address;
    }
    out.push(place);
  }
  if (msg.poll) {
    const poll = element('div', 'book-record book-poll');
    poll.appendChild(element('div', 'book-poll-question', `📊 ${msg.poll.question}`)).setAttribute('dir', 'auto');
    const options = element('ul', 'book-poll-options');
    for (const option of Array.isArray(msg.poll.options) ? msg.poll.options : []) {
      const votes = typeof option.votes === 'number' && option.votes > 0 ? Math.floor(option.votes) : 0;
      const item = options.appendChild(element('li', 'book-poll-option'));
      item.appendChild(element('bdi', 'book-poll-text', option.text));
      item.appendChild(element('span', 'book-poll-votes', votesLabel(votes, ctx.lang)));
    }
    poll.appendChild(options);
    out.push(poll);
  }
  if (msg.deleted) out.push(record('book-deleted', `🚫 ${deletedLabel(mine, ctx.lang)}`));
  else if (msg.waiting) out.push(record('book-waiting', `⏳ ${say(ctx, 'chat.waiting')}`));
  return out;
}

/** A labelled chip: what the attachment is, then its length or name. */
function chip(icon: string, label: string, detail?: string): HTMLElement {
  const el = element('div', 'book-chip');
  el.appendChild(element('span', 'book-chip-kind', `${icon} ${label}`));
  if (detail) el.appendChild(element('bdi', 'book-chip-detail', detail));
  return el;
}

function attachmentPiece(att: Attachment, ctx: BlockContext): HTMLElement {
  if (att.omitted) {
    const note = element('div', 'book-missing');
    if (att.title) note.appendChild(chip('📄', say(ctx, 'book.document'), att.title));
    note.appendChild(document.createTextNode(`📎 ${say(ctx, 'chat.media_missing')}`));
    return note;
  }
  const url = ctx.media.has(att.fileName) ? ctx.media.url(att.fileName) : undefined;
  if (url === undefined) return element('div', 'book-missing', `📎 ${say(ctx, 'chat.file_missing')} ${att.fileName}`);
  switch (att.kind) {
    case 'image':
    case 'sticker': {
      const label = say(ctx, att.kind === 'image' ? 'book.photo' : 'book.sticker');
      if (!ctx.photos) return chip(att.kind === 'image' ? '📷' : '🙂', label);
      const img = document.createElement('img');
      img.className = att.kind === 'image' ? 'book-photo' : 'book-sticker-img';
      img.alt = label;
      img.dataset.name = att.fileName;
      // Loaded when the stretch's media are readied: a file still inside its archive is made first.
      img.dataset.src = url;
      return img;
    }
    case 'audio':
    case 'video': {
      const piece = chip(att.kind === 'audio' ? '🎤' : '🎬', say(ctx, att.kind === 'audio' ? 'book.voice_note' : 'book.video'));
      piece.dataset.lengthOf = url;
      return piece;
    }
    case 'vcard':
      return chip('👤', say(ctx, 'book.contact'), att.fileName);
    default:
      return chip('📄', say(ctx, 'book.document'), att.fileName);
  }
}

/** Put in place of a photo that cannot be read: a chip naming it, never a hole. */
export function unreadablePhoto(name: string, lang: Locale): HTMLElement {
  return chip('🖼', say({ lang }, 'book.unreadable'), name);
}
