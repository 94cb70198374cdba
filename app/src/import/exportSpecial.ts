// What a message's text stands for when the export wrote a placeholder or a notice in its place: a
// deleted or still awaited message, a call, a poll, a shared place, left-out media that the placeholder
// names, or a group event attributed to a sender. Shared by the parser and by stored chats whose texts
// still hold the export's own wording.
import type { Attachment, CallRecord, Poll, SharedLocation } from '../records';
import { callWithTail, isGroupEvent, locationOf, omittedDocumentTitle, placeholderOf, pollOf } from './exportMarkers';

export type Special =
  | { type: 'notice' }
  | { type: 'deleted' }
  | { type: 'waiting' }
  | { type: 'call'; call: CallRecord }
  | { type: 'poll'; poll: Poll }
  | { type: 'location'; location: SharedLocation }
  | { type: 'omitted'; attachment: Attachment };

function omitted(kind: Attachment['kind'], title?: string, viewOnce = false): Special {
  const attachment: Attachment = { fileName: '', mediaKey: null, kind, omitted: true };
  if (title !== undefined) attachment.title = title;
  if (viewOnce) attachment.viewOnce = true;
  return { type: 'omitted', attachment };
}

/** What the text of a message by `sender` stands for, or null when it is the message's own text. */
export function classifyText(sender: string, text: string): Special | null {
  const placeholder = placeholderOf(text);
  if (placeholder !== null) {
    switch (placeholder.type) {
      case 'omitted':
        return omitted(placeholder.kind, undefined, placeholder.viewOnce === true);
      case 'call':
        return { type: 'call', call: { ...placeholder.call } };
      default:
        return placeholder;
    }
  }
  const call = callWithTail(text);
  if (call !== null) return { type: 'call', call: { ...call } };
  if (isGroupEvent(sender, text)) return { type: 'notice' };
  const title = omittedDocumentTitle(text);
  if (title !== null) return omitted('document', title);
  const poll = pollOf(text);
  if (poll !== null) return { type: 'poll', poll };
  const location = locationOf(text);
  if (location !== null) return { type: 'location', location };
  return null;
}
