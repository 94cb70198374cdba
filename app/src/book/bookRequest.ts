// The request the book sheet hands to whatever makes the book.
import type { Appearance, Locale } from '../records';
import type { BookPageSize, BookRequest } from './bookMaker';

/** What the chat gives the book: what it shows and how it looks. */
export interface BookChat {
  title: string;
  subtitle?: string;
  dedication?: string;
  meSender: string;
  memoryId?: string;
  appearance: Appearance;
  colors: Record<string, string>;
}

/** What the reader chose in the sheet; `from` and `to` are months that have messages. */
export interface BookChoices {
  size: BookPageSize;
  from: string;
  to: string;
  photos: boolean;
  lang: Locale;
}

/** The request, with an end of the period left out where it is the chat's own first or last month. */
export function bookRequest(chat: BookChat, choices: BookChoices, months: readonly string[]): BookRequest {
  const request: BookRequest = {
    title: chat.title,
    meSender: chat.meSender,
    size: choices.size,
    photos: choices.photos,
    lang: choices.lang,
    appearance: chat.appearance,
    colors: { ...chat.colors },
  };
  if (chat.memoryId !== undefined) request.memoryId = chat.memoryId;
  if (chat.subtitle) request.subtitle = chat.subtitle;
  if (chat.dedication) request.dedication = chat.dedication;
  if (months.length > 0 && choices.from !== months[0]) request.from = choices.from;
  if (months.length > 0 && choices.to !== months[months.length - 1]) request.to = choices.to;
  return request;
}
