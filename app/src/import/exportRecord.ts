// Turns one assembled message of a chat export into a message record: the edited mark, the system
// notices the export attributes to a sender, and the three ways exports write an attachment.
import { kindOfFileName, type Attachment, type Message } from '../records';

const EDITED_MARK = /\s*<\s*(?:se editó este mensaje\.?|this message was edited)\s*>\s*$/i;
// The end-to-end encryption notice and the security-code change notice, in Spanish and English.
const SYSTEM_NOTICE =
  /cifrad[oa]s de extremo a extremo|end-to-end encrypted|cambió tu código de seguridad|your security code (?:with|changed)/i;
const OMITTED_MEDIA = /^<\s*(?:multimedia omitid[oa]|media omitted|[^>]*omitid[oa]|[^>]*omitted)\s*>$/i;
const INLINE_ATTACHMENT = /<\s*(?:adjunto|attached|attachment)\s*:\s*([^>]+?)\s*>/i;
const INLINE_OPENING = /<\s*(?:adjunto|attached|attachment)\s*:/gi;
const SUFFIX_ATTACHMENT = /^(.+?)\s*\((?:archivo adjunto|file attached)\)\s*$/i;
const SUFFIX_ENDING = /\((?:archivo adjunto|file attached)\)$/i;

export interface AssembledMessage {
  id: number;
  ts: string;
  sender: string | null;
  body: string;
  raw: string;
}

/**
 * Where the edited mark's match starts, or -1. The mark holds no "<", so its match starts in the white
 * space before the last "<": matching from there gives the same answer as scanning the whole body,
 * without retrying every position of a long text.
 */
function editedMarkIndex(body: string): number {
  const open = body.lastIndexOf('<');
  if (open < 0) return -1;
  let start = open;
  while (start > 0 && body[start - 1].trim() === '') start--;
  const m = EDITED_MARK.exec(body.slice(start));
  return m === null ? -1 : start + m.index;
}

/**
 * The inline marker's file name in a line, or null. The name cannot hold ">", so the pattern is run only
 * on the stretch from a marker's opening to the next ">": a long line without a closing bracket is not
 * rescanned from every "<".
 */
function inlineFileName(line: string): string | null {
  INLINE_OPENING.lastIndex = 0;
  for (let m = INLINE_OPENING.exec(line); m !== null; m = INLINE_OPENING.exec(line)) {
    const close = line.indexOf('>', INLINE_OPENING.lastIndex);
    if (close < 0) return null;
    const found = INLINE_ATTACHMENT.exec(line.slice(m.index, close + 1));
    if (found !== null) return found[1].trim();
    INLINE_OPENING.lastIndex = m.index + 1;
  }
  return null;
}

function suffixFileName(line: string): string | null {
  // Only a line that ends with the marker can match, and checking that first keeps a long line from
  // paying for the lazy scan of the name.
  if (!SUFFIX_ENDING.test(line)) return null;
  const m = SUFFIX_ATTACHMENT.exec(line);
  return m === null ? null : m[1].trim();
}

interface FoundAttachment {
  attachment: Attachment;
  caption: string;
}

function namedAttachment(lines: string[], at: number, fileName: string): FoundAttachment {
  const kept: string[] = [];
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].trim();
    if (i !== at && line !== '' && line !== fileName) kept.push(line);
  }
  return {
    attachment: { fileName, mediaKey: null, kind: kindOfFileName(fileName), omitted: false },
    caption: kept.join('\n'),
  };
}

function findAttachment(text: string): FoundAttachment | null {
  // Every form needs "<" or "(": most messages hold neither and are done here.
  if (text.indexOf('<') < 0 && text.indexOf('(') < 0) return null;
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].trim();
    if (line.startsWith('<') && OMITTED_MEDIA.test(line)) {
      return {
        attachment: { fileName: '', mediaKey: null, kind: 'unknown', omitted: true },
        caption: lines.filter((_, j) => j !== i).join('\n').trim(),
      };
    }
    const fileName = inlineFileName(line) ?? suffixFileName(line);
    if (fileName !== null) return namedAttachment(lines, i, fileName);
  }
  return null;
}

function systemNotice(m: AssembledMessage, text: string): Message {
  const record: Message = { id: m.id, ts: m.ts, sender: null, kind: 'system' };
  const trimmed = text.trim();
  if (trimmed !== '') record.text = trimmed;
  record.raw = m.raw;
  return record;
}

export function buildRecord(m: AssembledMessage): Message {
  if (m.sender === null) return systemNotice(m, m.body);

  let text = m.body;
  const mark = editedMarkIndex(text);
  if (mark >= 0) text = text.slice(0, mark).trimEnd();

  if (SYSTEM_NOTICE.test(text)) return systemNotice(m, text);

  const found = findAttachment(text);
  const record: Message = { id: m.id, ts: m.ts, sender: m.sender, kind: found === null ? 'text' : 'media' };
  if (found === null) record.text = text;
  else {
    if (found.caption !== '') record.text = found.caption;
    record.attachment = found.attachment;
  }
  if (mark >= 0) record.edited = true;
  record.raw = m.raw;
  return record;
}
