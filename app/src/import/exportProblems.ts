// What the import screen says when an export's chat file holds no message it can read.

// Enough of the first line to recognise it, never a whole long one.
const LONGEST_QUOTED_LINE = 120;

function firstLineOf(text: string): string {
  const line = text.split(/\r?\n/).find((l) => l.trim() !== '')?.trim() ?? '';
  return line.length > LONGEST_QUOTED_LINE ? line.slice(0, LONGEST_QUOTED_LINE) + '…' : line;
}

/** The error line for a chat file `name` whose text gave no messages. */
export function noMessagesText(name: string, text: string): string {
  const base = name.slice(name.lastIndexOf('/') + 1);
  const first = firstLineOf(text);
  if (first === '') return `No se encontraron mensajes en el archivo de chat «${base}»: está vacío.`;
  return `No se encontraron mensajes en el archivo de chat «${base}». Su primera línea es: «${first}»`;
}
