// Small conversations and a media resolver for the chat view's component tests.
import type { Attachment, MediaResolver, Message } from '../records';

export function resolver(files: string[]): MediaResolver {
  const names = new Set(files);
  return {
    has: (name) => names.has(name),
    url: (name) => (names.has(name) ? `media/${encodeURIComponent(name)}` : undefined),
  };
}

export function attachment(fileName: string, kind: Attachment['kind'], omitted = false): Attachment {
  return { fileName, mediaKey: null, kind, omitted };
}

let nextId = 1;

export function message(ts: string, sender: string | null, fields: Partial<Message> = {}): Message {
  return { id: nextId++, ts, sender, kind: 'text', ...fields };
}
