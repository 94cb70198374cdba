import { render } from 'preact';
import type { Locale, MediaResolver, Message } from '../records';
import { timeOfDay } from '../records';
import { translate } from '../i18n/catalogue';
import { nameColourIndex } from '../skins/uiColors';
import { attachmentContent } from './AttachmentView';
import { element } from './element';
import type { RowTemplates } from './rowTemplates';
import { textBlock } from './textBlock';

export interface MessageBubbleProps {
  msg: Message;
  media: MediaResolver;
  mine: boolean;
  domId: string;
  locale: Locale;
  /** Collects the bubbles that hold a mounted attachment tree, for `unmountAttachment`. */
  mounted?: Element[];
  /** Rows of plain text messages are cloned from these when given. */
  templates?: RowTemplates;
  /** Shown above the content when the bubble opens a run of one sender's messages in a group. */
  senderName?: string;
}

/**
 * One message: a centred system notice, or a row on its side holding the bubble. Built with
 * plain DOM calls rather than as a Preact component: a conversation holds hundreds of thousands
 * of them, and direct building is several times faster and keeps no virtual tree in memory.
 * An interactive attachment is a small Preact tree of its own at the start of the bubble
 * (rendered while the bubble is still empty); `unmountAttachment` releases it.
 */
export function MessageBubble(props: MessageBubbleProps): HTMLElement {
  const row = bubbleRow(props);
  if (props.senderName) {
    const bubble = row.firstElementChild!;
    bubble.insertBefore(senderLabel(props.senderName), bubble.firstChild);
  }
  return row;
}

/** The sender's name in the colour the palette gives to that name. */
function senderLabel(name: string): HTMLElement {
  const label = element('div', 'sender-name', name);
  label.style.color = `var(--ui-name-${nameColourIndex(name)})`;
  return label;
}

function bubbleRow({ msg, media, mine, domId, locale, mounted, templates }: MessageBubbleProps): HTMLElement {
  if (msg.kind === 'system') {
    const notice = element('div', 'system');
    notice.id = domId;
    notice.appendChild(element('span', '', msg.text ?? ''));
    return notice;
  }
  const side = mine ? 'out' : 'in';
  const time = timeOfDay(msg.ts);
  const cloned = templates?.rowOf(msg, side, domId, time);
  if (cloned) return cloned;
  const att = msg.attachment;
  const row = element('div', `row ${side}`);
  row.id = domId;
  const bubble = element('div', att?.kind === 'sticker' ? `bubble ${side} sticker` : `bubble ${side}`);
  if (att) {
    const content = attachmentContent(att, media, locale);
    if (content instanceof HTMLElement) bubble.appendChild(content);
    else {
      render(content, bubble);
      mounted?.push(bubble);
    }
  }
  if (msg.text) bubble.appendChild(textBlock(msg.text));
  const meta = element('div', 'meta');
  if (msg.edited) meta.appendChild(element('span', 'edited', translate(locale, 'chat.edited')));
  meta.appendChild(element('span', 'time', time));
  bubble.appendChild(meta);
  row.appendChild(bubble);
  return row;
}

/** Unmounts the attachment tree of a bubble collected in `mounted`. */
export function unmountAttachment(bubble: Element): void {
  render(null, bubble);
}
