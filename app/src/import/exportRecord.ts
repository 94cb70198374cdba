// Turns one assembled message of a chat export into a message record: the edited mark, the system
// notices the export attributes to a sender, and the three ways exports write an attachment.
import { kindOfFileName, type Attachment, type Message } from '../records';

const EDITED_MARK = /\s*<\s*(?:se editó este mensaje\.?|this message was edited)\s*>\s*$/i;
const SYSTEM_NOTICES = [
  /cifrad[oa]s de extremo a extremo/i,
  /end-to-end encrypted/i,
  /cambió tu código de seguridad/i,
  /your security code (?:with|changed)/i,
];
const OMITTED_MEDIA = /^<\s*(?:multimedia omitid[oa]|media omitted|[^>]*omitid[oa]|[^>]*omitted)\s*>$/i;
const INLINE_ATTACHMENT = /<\s*(?:adjunto|attached|attachment)\s*:\s*([^>]+?)\s*>/i;
const SUFFIX_ATTACHMENT = /^(.+?)\s*\((?:archivo adjunto|file attached)\)\s*$/i;
// A line can only match the suffix form when it ends with the marker; checking that first keeps a long
// line from paying for the lazy name scan.
const SUFFIX_ENDING = /\((?:archivo adjunto|file attached)\)$/i;

export interface AssembledMessage {
  id: number;
  ts: string;
  sender: string | null;
  body: string;
  raw: string;
}

/**
 * The edited mark's match at the end of the body, or null. The mark holds no "<", so its match starts in
 * the white space before the last "<": matching from there gives the same result as scanning the whole
 * body, without retrying every position of a long text.
 */
function findEditedMark(body: string): { index: number } | null {
  const open = body.lastIndexOf('<');
  if (open < 0) return null;
  let start = open;
  while (start > 0 && body[start - 1].trim() === '') start--;
  const m = EDITED_MARK.exec(body.slice(start));
  return m === null ? null : { index: start + m.index };
}

interface FoundAttachment {
  attachment: Attachment;
  caption?: string;
}

function captionOf(lines: string[], at: number, fileName: string): string | undefined {
  const kept = lines
    .filter((_, i) => i !== at)
    .map((line) => line.trim())
    .filter((line) => line !== '' && line !== fileName);
  return kept.length === 0 ? undefined : kept.join('\n');
}

function namedAttachment(fileName: string): Attachment {
  return { fileName, mediaKey: null, kind: kindOfFileName(fileName), omitted: false };
}

function findAttachment(text: string): FoundAttachment | null {
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].trim();
    if (line.startsWith('<') && OMITTED_MEDIA.test(line)) {
      const caption = lines.filter((_, j) => j !== i).join('\n').trim();
      return {
        attachment: { fileName: '', mediaKey: null, kind: 'unknown', omitted: true },
        ...(caption === '' ? {} : { caption }),
      };
    }
    const inline = INLINE_ATTACHMENT.exec(line);
    if (inline !== null) {
      const fileName = inline[1].trim();
      return withCaption(namedAttachment(fileName), captionOf(lines, i, fileName));
    }
    const suffix = SUFFIX_ENDING.test(line) ? SUFFIX_ATTACHMENT.exec(line) : null;
    if (suffix !== null) {
      const fileName = suffix[1].trim();
      return withCaption(namedAttachment(fileName), captionOf(lines, i, fileName));
    }
  }
  return null;
}

function withCaption(attachment: Attachment, caption: string | undefined): FoundAttachment {
  return caption === undefined ? { attachment } : { attachment, caption };
}

function systemNotice(m: AssembledMessage, text: string): Message {
  const trimmed = text.trim();
  return {
    id: m.id,
    ts: m.ts,
    sender: null,
    kind: 'system',
    ...(trimmed === '' ? {} : { text: trimmed }),
    raw: m.raw,
  };
}

export function buildRecord(m: AssembledMessage): Message {
  if (m.sender === null) return systemNotice(m, m.body);

  let text = m.body;
  const mark = findEditedMark(text);
  if (mark !== null) text = text.slice(0, mark.index).trimEnd();
  const edited = mark === null ? {} : { edited: true };

  if (SYSTEM_NOTICES.some((pattern) => pattern.test(text))) return systemNotice(m, text);

  const found = findAttachment(text);
  if (found !== null) {
    return {
      id: m.id,
      ts: m.ts,
      sender: m.sender,
      kind: 'media',
      ...(found.caption === undefined ? {} : { text: found.caption }),
      attachment: found.attachment,
      ...edited,
      raw: m.raw,
    };
  }
  return { id: m.id, ts: m.ts, sender: m.sender, kind: 'text', text, ...edited, raw: m.raw };
}
