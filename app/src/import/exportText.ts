// Text rules shared by the export parser. Trimming uses String.prototype.trim/trimEnd, whose white-space
// set is exactly the one exports need (it includes U+202F, which exports put before "a. m.", and U+FEFF).

const DIRECTION_MARKS = /[\u200E\u200F\u202A-\u202E\uFEFF]/g;
const ANY_DIRECTION_MARK = /[\u200E\u200F\u202A-\u202E\uFEFF]/;

/** Removes every invisible direction mark, wherever it stands in the line. */
export function stripDirectionMarks(line: string): string {
  return line.replace(DIRECTION_MARKS, '');
}

const unchanged = (line: string) => line;

/** The stripping a text needs: none at all when it holds no mark, which saves a scan of every line. */
export function stripperFor(text: string): (line: string) => string {
  return ANY_DIRECTION_MARK.test(text) ? stripDirectionMarks : unchanged;
}

/** Lines are separated by "\n" or "\r\n"; a lone "\r" stays inside its line. */
export function splitLines(text: string): string[] {
  return text.split(/\r?\n/);
}
