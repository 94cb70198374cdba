// The parts of a bubble that stand for what the export only names: a call, a shared place, a poll,
// a deleted or awaited message, view-once media. Plain DOM like the rest of the bubble; every text
// inserted as text.
import type { Attachment, CallRecord, Locale, Message, Poll, SharedLocation } from '../../records';
import { translate } from '../../i18n/catalogue';
import { element } from '../element';
import { callLabel, deletedLabel, mapAddress, placeLabel, viewOnceLabel, votesLabel } from './shownTexts';

/**
 * The classes of the bubble's pieces whose text search finds, besides the text block; the search
 * highlight marks matches inside these.
 */
export const SHOWN_TEXT_CLASSES = [
  'doc-title', 'view-once-label', 'call-label', 'location-name', 'poll-question', 'poll-option-text', 'deleted-text', 'waiting-text',
] as const;

function decoration(className: string, glyph: string): HTMLElement {
  const el = element('span', className, glyph);
  el.setAttribute('aria-hidden', 'true');
  return el;
}

export function viewOnceChip(att: Attachment, locale: Locale): HTMLElement {
  const chip = element('div', 'view-once');
  chip.append(decoration('view-once-icon', '1'), element('span', 'view-once-label', viewOnceLabel(att, locale)));
  return chip;
}

function callChip(call: CallRecord, locale: Locale): HTMLElement {
  const chip = element('div', call.missed ? 'call-chip missed' : 'call-chip');
  chip.append(decoration('call-icon', call.media === 'video' ? '🎥' : '📞'), element('span', 'call-label', callLabel(call, locale)));
  return chip;
}

function locationCard(location: SharedLocation, locale: Locale): HTMLElement {
  const card = element('div', 'location-card');
  const body = element('div', 'location-body');
  body.appendChild(element('div', 'location-name', placeLabel(location)));
  const address = mapAddress(location);
  if (address !== null) {
    const link = element('a', 'location-link', translate(locale, 'chat.location_open')) as HTMLAnchorElement;
    link.href = address;
    link.target = '_blank';
    link.rel = 'noopener noreferrer';
    link.title = address;
    body.appendChild(link);
  }
  card.append(decoration('location-pin', '📍'), body);
  return card;
}

function pollCard(poll: Poll, locale: Locale): HTMLElement {
  const card = element('div', 'poll');
  card.appendChild(element('div', 'poll-question', poll.question));
  const options = Array.isArray(poll.options) ? poll.options : [];
  const votesOf = (votes: unknown) => (typeof votes === 'number' && votes > 0 ? Math.floor(votes) : 0);
  const total = options.reduce((sum, option) => sum + votesOf(option.votes), 0);
  for (const option of options) {
    const votes = votesOf(option.votes);
    const row = element('div', 'poll-option');
    const head = element('div', 'poll-option-head');
    const count = element('span', 'poll-votes', String(votes));
    count.title = votesLabel(votes, locale);
    head.append(element('span', 'poll-option-text', option.text), count);
    const bar = element('div', 'poll-bar');
    bar.setAttribute('aria-hidden', 'true');
    const fill = element('div', 'poll-fill');
    // The option's share of all the votes cast.
    fill.style.width = `${total === 0 ? 0 : (100 * votes) / total}%`;
    bar.appendChild(fill);
    row.append(head, bar);
    card.appendChild(row);
  }
  card.appendChild(element('div', 'poll-total', votesLabel(total, locale)));
  return card;
}

function notice(className: string, iconClass: string, textClass: string, glyph: string, text: string): HTMLElement {
  const el = element('div', className);
  el.append(decoration(iconClass, glyph), element('span', textClass, text));
  return el;
}

/** Appends the message's call, place, poll and deleted or waiting notice to its bubble, in that order. */
export function appendKindContent(bubble: HTMLElement, msg: Message, mine: boolean, locale: Locale): void {
  if (msg.call) bubble.appendChild(callChip(msg.call, locale));
  if (msg.location) bubble.appendChild(locationCard(msg.location, locale));
  if (msg.poll) bubble.appendChild(pollCard(msg.poll, locale));
  if (msg.deleted) bubble.appendChild(notice('deleted', 'deleted-icon', 'deleted-text', '🚫', deletedLabel(mine, locale)));
  else if (msg.waiting) bubble.appendChild(notice('waiting-note', 'waiting-icon', 'waiting-text', '⏳', translate(locale, 'chat.waiting')));
}
