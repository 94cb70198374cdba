// The words a deleted, awaited, shared-place, poll, call or view-once message shows, worked out in
// one place for the bubble that draws them and for the search that finds them.
import type { Attachment, CallRecord, Locale, Message, SharedLocation } from '../../records';
import { type MessageKey, translate } from '../../i18n/catalogue';

/** "Missed voice call", "Group video call" …: the call's label as the phone words it. */
export function callLabel(call: CallRecord, locale: Locale): string {
  const key = `chat.call.${call.missed ? 'missed_' : ''}${call.group ? 'group_' : ''}${call.media === 'video' ? 'video' : 'voice'}`;
  return translate(locale, key as MessageKey);
}

export function deletedLabel(mine: boolean, locale: Locale): string {
  return translate(locale, mine ? 'chat.deleted_own' : 'chat.deleted');
}

/** Degrees to five places (about a metre), as maps write them. */
function degrees(value: number): string {
  return Number.isFinite(value) ? value.toFixed(5) : '?';
}

/** The place's name, or its coordinates when it has none. */
export function placeLabel(location: SharedLocation): string {
  const name = typeof location.name === 'string' ? location.name.trim() : '';
  return name || `${degrees(location.lat)}, ${degrees(location.lng)}`;
}

/** The map address, when it is one a browser may open; anything else is never made a link. */
export function mapAddress(location: SharedLocation): string | null {
  return typeof location.url === 'string' && /^https?:\/\/\S+$/i.test(location.url) ? location.url : null;
}

export function votesLabel(votes: number, locale: Locale): string {
  return `${votes} ${translate(locale, votes === 1 ? 'chat.poll_vote' : 'chat.poll_votes')}`;
}

export function viewOnceLabel(att: Attachment, locale: Locale): string {
  const kind = att.kind === 'image' || att.kind === 'video' || att.kind === 'audio' ? att.kind : 'other';
  return translate(locale, `chat.view_once.${kind}`);
}

/** Whether the message shows more than its own text. */
export function showsMore(msg: Message): boolean {
  return !!(msg.deleted || msg.waiting || msg.location || msg.poll || msg.call || msg.attachment?.title || msg.attachment?.viewOnce);
}

/** What search finds in a message: its own text, or everything its bubble shows. */
export function searchedText(msg: Message, mine: boolean, locale: Locale): string | undefined {
  return showsMore(msg) ? shownText(msg, mine, locale) : msg.text;
}

/**
 * Every text the message's bubble shows, one piece a line, in the order it shows them; the time
 * and the edited mark aside.
 */
export function shownText(msg: Message, mine: boolean, locale: Locale): string {
  const pieces: string[] = [];
  const att = msg.attachment;
  if (att?.viewOnce) pieces.push(viewOnceLabel(att, locale));
  else if (att?.title) pieces.push(att.title);
  if (msg.call) pieces.push(callLabel(msg.call, locale));
  if (msg.location) pieces.push(placeLabel(msg.location));
  if (msg.poll) {
    pieces.push(msg.poll.question);
    if (Array.isArray(msg.poll.options)) for (const option of msg.poll.options) pieces.push(option.text);
  }
  if (msg.deleted) pieces.push(deletedLabel(mine, locale));
  else if (msg.waiting) pieces.push(translate(locale, 'chat.waiting'));
  if (msg.text && !msg.deleted) pieces.push(msg.text);
  return pieces.join('\n');
}
