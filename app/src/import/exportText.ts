// Text rules shared by the export parser. Trimming uses String.prototype.trim/trimEnd, whose white-space
// set is exactly the one exports need (it includes U+202F, which exports put before "a. m.", and U+FEFF).

// The marks, embeddings and overrides, and the isolates (U+2066-U+2069) that exports put around names
// written right to left.
const DIRECTION_MARKS = /[\u200E\u200F\u202A-\u202E\u2066-\u2069\uFEFF]/g;
const CARRIAGE_RETURN_OR_MARK = /[\r\u200E\u200F\u202A-\u202E\u2066-\u2069\uFEFF]/g;

/** Removes every invisible direction mark, wherever it stands in the line. */
export function stripDirectionMarks(line: string): string {
  return line.replace(DIRECTION_MARKS, '');
}

/** Whether the text holds a direction mark at `from` or after it. */
export function hasDirectionMarks(text: string, from = 0): boolean {
  DIRECTION_MARKS.lastIndex = from;
  return DIRECTION_MARKS.test(text);
}

/**
 * Where the text's first carriage return or direction mark stands, or -1: one walk over an export that
 * has neither tells both.
 */
export function firstCarriageReturnOrMark(text: string): number {
  CARRIAGE_RETURN_OR_MARK.lastIndex = 0;
  return CARRIAGE_RETURN_OR_MARK.test(text) ? CARRIAGE_RETURN_OR_MARK.lastIndex - 1 : -1;
}

/** Where `char` first stands at or after `from`, or the text's length. */
export function indexOrEnd(text: string, char: string, from: number): number {
  const at = text.indexOf(char, from);
  return at < 0 ? text.length : at;
}

/** Lines are separated by "\n" or "\r\n"; a lone "\r" stays inside its line. */
export function splitLines(text: string): string[] {
  return text.split(/\r?\n/);
}

/** The code units that `\s` and trim() treat as white space. */
export function isWhiteSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  if (code < 0xa0) return false;
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/** The code units that `.` does not match, as a pattern. */
export const LINE_TERMINATOR = /[\n\r\u2028\u2029]/;

/** The code units that `.` does not match. */
export function isLineTerminator(code: number): boolean {
  return code === 0x0a || code === 0x0d || code === 0x2028 || code === 0x2029;
}

// A sender who is not among the exporter's contacts is written with "~" and a space before the name.
const NOT_A_CONTACT = /^~\s*/;

/** A sender's name as shown: right-trimmed, without the mark of a non-contact. */
export function senderName(name: string): string {
  const trimmed = name.trimEnd();
  return trimmed.startsWith('~') && trimmed.length > 2 ? trimmed.replace(NOT_A_CONTACT, '') : trimmed;
}
