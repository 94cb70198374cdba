// Most messages are a few words with a time and nothing else. Their bubbles are cloned from a
// template per side and time of day rather than built element by element: WebKit keeps a script
// wrapper for every element that script has touched for as long as it stays in the document, and a
// clone shares its template's attribute storage. Only the row and its text are ever touched.
import type { Message } from '../records';
import { element } from './element';

export type Side = 'in' | 'out';

/** Two sides times the minutes of a day; odd timestamps beyond that are built the ordinary way. */
const MOST_TEMPLATES = 2 * 24 * 60;

/** Whether the message's row is only a bubble with one plain text piece and its time. */
function isPlainText(msg: Message): boolean {
  // A link needs "://" after its scheme; without it the whole text is one plain piece.
  return msg.kind !== 'system' && !msg.attachment && !msg.edited && !!msg.text && !msg.location && !msg.poll && !msg.call &&
    !msg.deleted && !msg.waiting && !msg.text.includes('://');
}

function templateBubble(side: Side, time: string): HTMLElement {
  const bubble = element('div', `bubble ${side}`);
  const text = element('div', 'text');
  text.appendChild(element('span', ''));
  const meta = element('div', 'meta');
  meta.appendChild(element('span', 'time', time));
  bubble.append(text, meta);
  return bubble;
}

export class RowTemplates {
  private readonly bubbles = new Map<string, HTMLElement>();

  /**
   * Puts the bubble of a plain text message into its empty row; false, leaving the row alone,
   * when the message has more than that.
   */
  draw(row: HTMLElement, msg: Message, side: Side, time: string): boolean {
    if (!isPlainText(msg)) return false;
    const key = side + time;
    let template = this.bubbles.get(key);
    if (template === undefined) {
      if (this.bubbles.size >= MOST_TEMPLATES) return false;
      template = templateBubble(side, time);
      this.bubbles.set(key, template);
    }
    row.appendChild(template.cloneNode(true));
    // The template's first span is the text piece; the time's comes after it.
    row.querySelector('span')!.textContent = msg.text!;
    return true;
  }
}
