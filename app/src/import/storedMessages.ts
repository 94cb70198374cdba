// Stored chats prepared by an older tool keep the export's own wording in their texts ("Diese Nachricht
// wurde gelöscht", "image omitted", "POLL: …"). They are read here by the parser's own rules, so that a
// memory shows them exactly as an imported export does.
import type { Message } from '../records';
import { isSystemNotice } from './exportMarkers';
import { buildRecord } from './exportRecord';
import { classifyText } from './exportSpecial';

// Members that say a record was already read for what it stands for.
const interpreted = (m: Message) =>
  m.attachment !== undefined || m.deleted !== undefined || m.location !== undefined || m.poll !== undefined ||
  m.call !== undefined || m.waiting !== undefined;

/** The record a stored message stands for: itself unless its text is one of the export's placeholders. */
export function interpretStoredMessage(message: Message): Message {
  const { text, sender } = message;
  if (message.kind !== 'text' || typeof text !== 'string' || typeof sender !== 'string' || interpreted(message)) return message;
  const opening = text.indexOf('<');
  const paren = text.indexOf('(');
  // Most texts fail these checks and are kept as they are, with no record made.
  if (opening < 0 && paren < 0 && !isSystemNotice(text) && classifyText(sender, text) === null) return message;
  const record = buildRecord(message.id as number, message.ts, sender, text, opening, paren);
  if (record.kind === 'text' && record.text === text && record.edited === undefined && !interpreted(record)) return message;
  return {
    ...record,
    id: message.id,
    ...(message.edited ? { edited: true } : {}),
    ...(message.raw === undefined ? {} : { raw: message.raw }),
  };
}

/** Reads each stored message of a list for what it stands for, in place; gives the same list. */
export function interpretStoredMessages(messages: Message[]): Message[] {
  for (let i = 0; i < messages.length; i++) {
    const message = messages[i];
    const read = interpretStoredMessage(message);
    if (read !== message) messages[i] = read;
  }
  return messages;
}
