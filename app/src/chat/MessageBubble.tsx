import { render } from 'preact';
import type { Locale, MediaResolver, Message } from '../records';
import { timeOfDay } from '../records';
import { translate } from '../i18n/catalogue';
import { nameColourIndex } from '../skins/uiColors';
import { attachmentContent } from './AttachmentView';
import { appendKindContent, viewOnceChip } from './kinds/kindContent';
import { element } from './element';
import type { RowTemplates } from './rowTemplates';
import { textBlock } from './textBlock';

export interface MessageBubbleProps {
  msg: Message;
  media: MediaResolver;
  mine: boolean;
  locale: Locale;
  /** Collects the bubbles that hold a mounted attachment tree, for `unmountAttachment`. */
  mounted?: Element[];
  /** Rows of plain text messages are cloned from these when given. */
  templates?: RowTemplates;
  /** Shown above the content when the bubble opens a run of one sender's messages in a group. */
  senderName?: string;
}

/**
 * Draws one message into `row`, an empty element that already carries the message's id: a
 * centred system notice, or a row on its side holding the bubble. Built with plain DOM calls
 * rather than as a Preact component: a conversation holds hundreds of thousands of them, and
 * direct building is several times faster and keeps no virtual tree in memory. An interactive
 * attachment is a small Preact tree of its own at the start of the bubble (rendered while the
 * bubble is still empty); `unmountAttachment` releases it.
 */
export function drawMessage(row: HTMLElement, props: MessageBubbleProps): void {
  drawRow(row, props);
  if (props.senderName) {
    const bubble = row.firstElementChild!;
    bubble.insertBefore(senderLabel(props.senderName), bubble.firstChild);
  }
}

/** The sender's name in the colour the palette gives to that name. */
function senderLabel(name: string): HTMLElement {
  const label = element('div', 'sender-name', name);
  label.style.color = `var(--ui-name-${nameColourIndex(name)})`;
  return label;
}

/** The bubble's classes: its side, and what kind of bubble it is when it is not a plain one. */
function bubbleClass(msg: Message, side: string): string {
  if (msg.attachment?.kind === 'sticker' && !msg.attachment.viewOnce) return `bubble ${side} sticker`;
  return msg.waiting && !msg.deleted ? `bubble ${side} waiting` : `bubble ${side}`;
}

function drawRow(row: HTMLElement, { msg, media, mine, locale, mounted, templates }: MessageBubbleProps): void {
  // A call the export gives as a notice is still the caller's: it goes on the caller's side.
  if (msg.kind === 'system' && !msg.call) {
    row.classList.add('system');
    row.appendChild(element('span', '', msg.text ?? ''));
    return;
  }
  const side = mine ? 'out' : 'in';
  row.classList.add('row', side);
  const time = timeOfDay(msg.ts);
  if (templates?.draw(row, msg, side, time)) return;
  const att = msg.attachment;
  const bubble = element('div', bubbleClass(msg, side));
  if (att?.viewOnce) bubble.appendChild(viewOnceChip(att, locale));
  else if (att) {
    const content = attachmentContent(att, media, locale);
    if (content instanceof HTMLElement) bubble.appendChild(content);
    else {
      render(content, bubble);
      mounted?.push(bubble);
    }
  }
  appendKindContent(bubble, msg, mine, locale);
  if (msg.text && !msg.deleted) bubble.appendChild(textBlock(msg.text));
  const meta = element('div', 'meta');
  if (msg.edited) meta.appendChild(element('span', 'edited', translate(locale, 'chat.edited')));
  meta.appendChild(element('span', 'time', time));
  bubble.appendChild(meta);
  row.appendChild(bubble);
}

/** Unmounts the attachment tree of a bubble collected in `mounted`. */
export function unmountAttachment(bubble: Element): void {
  render(null, bubble);
}
