// The stand-alone page's book: a print layout of the chat, laid out in the page itself and shown
// only while printing, which the browser's print saves as PDF. The layout is paged here, not by
// the print engine: blocks are measured in stretches, then laid on pages of the text area's
// height, so the contents know each chapter's page and long chats never hold the page for long.
import type { MediaResolver, Message } from '../records';
import { translate } from '../i18n/catalogue';
import { sendersByActivity, isGroupChat } from '../chat/senders';
import { dayKey, isOwnMessage } from '../records';
import { uiColours } from '../skins/uiColors';
import type { BookMaker, BookOutcome, BookProgress, BookRequest } from './bookMaker';
import { inPeriod, monthOf } from './bookMonths';
import { PageFiller, type Placement } from './pageFiller';
import { pageGeometry, PX_PER_MM, textArea, type PageGeometry } from './pageGeometry';
import {
  addSenderName, chapterHeading, contentsHeading, contentsLine, coverBlock, dayHeading, messageBlock, type BlockContext,
} from './printBlocks';
import { limitResolution, readyMedia } from './printMedia';

export interface PrintSource {
  messages: readonly Message[];
  media: MediaResolver;
  /** The chat's people, when known; else the senders of the printed messages. */
  participants?: readonly string[];
}

/** Messages measured at a time: one layout for each stretch, and a pause for the page between. */
const STRETCH = 250;
/** Room left at the foot of every page, in millimetres, for text that prints a little taller. */
const SLACK_MM = 2.5;

/** The book of the page's last make, kept until the next one so the print (or a PDF of the page) can show it. */
let shown: { discard: () => void } | null = null;

export function printBookMaker(source: PrintSource): BookMaker {
  return {
    async make(request, onProgress, signal) {
      shown?.discard();
      shown = null;
      const book = new PrintBook(request, source, signal);
      shown = book;
      try {
        const outcome = await book.build(onProgress);
        if (outcome.kind !== 'printed') {
          book.discard();
          if (shown === book) shown = null;
          return outcome;
        }
        window.print();
        return outcome;
      } catch (error) {
        book.discard();
        if (shown === book) shown = null;
        if (signal.aborted) return { kind: 'cancelled' };
        return { kind: 'failed', message: error instanceof Error ? error.message : String(error) };
      }
    },
  };
}

function colourOr(value: string | undefined, fallback: string): string {
  return value !== undefined && !/[;{}<>\\]/.test(value) && CSS.supports('color', value) ? value : fallback;
}

const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

interface Entry {
  el: HTMLElement;
  fresh?: boolean;
  /** The next entry must start on the same page as this one. */
  keep?: boolean;
  /** The chapter whose first page this entry's placement gives. */
  chapter?: number;
  /** An incoming message in a group, shown without its sender's name: it gets the name when it opens a page. */
  sender?: string;
}

class PrintBook {
  private readonly root = document.createElement('div');
  private readonly style = document.createElement('style');
  private readonly stage = document.createElement('div');
  private readonly pages = document.createElement('div');
  private readonly pageEls = new Map<number, HTMLElement>();
  private readonly geometry: PageGeometry;
  private readonly filler: PageFiller;
  private readonly made: string[] = [];
  /** The page's title while the book is shown: the print names its file and its PDF after it. */
  private readonly pageTitle = document.title;

  constructor(private readonly request: BookRequest, private readonly source: PrintSource, private readonly signal: AbortSignal) {
    this.geometry = pageGeometry(request.size);
    const area = textArea(this.geometry);
    this.filler = new PageFiller((area.height - SLACK_MM) * PX_PER_MM);
    this.dress(area);
  }

  /** The layout's root, its colours and its page rule. */
  private dress(area: { width: number; height: number }): void {
    const { request, root, geometry } = this;
    const c = request.colors;
    const bg = colourOr(c['wa-bg'], request.appearance === 'dark' ? '#0b141a' : '#ffffff');
    root.className = 'book-print';
    root.dataset.size = request.size;
    root.dataset.appearance = request.appearance;
    root.lang = request.lang;
    const vars: Record<string, string> = {
      '--book-width': `${area.width}mm`,
      '--book-height': `${area.height}mm`,
      '--book-bg': bg,
      '--book-in': colourOr(c['wa-in'], '#ffffff'),
      '--book-out': colourOr(c['wa-out'], '#dcf8c6'),
      '--book-accent': colourOr(c['wa-green'], '#075e54'),
      '--book-system-bg': colourOr(c['wa-system-bg'], '#fcf4cb'),
      '--book-date-bg': colourOr(c['date-bg'], '#ffffff'),
      '--book-border': colourOr(c['bubble-border'], 'transparent'),
      '--book-chip': colourOr(c['chip-bg'], 'rgba(0, 0, 0, .06)'),
    };
    for (const [name, value] of uiColours(c, request.appearance)) vars[name] = colourOr(value, '#000000');
    for (const [name, value] of Object.entries(vars)) root.style.setProperty(name, value);
    const m = geometry.margin;
    const number = vars['--ui-meta'];
    this.style.className = 'book-page-rule';
    this.style.textContent = [
      `@page { size: ${geometry.cssSize}; margin: ${m.top}mm ${m.right}mm ${m.bottom}mm ${m.left}mm; background: ${bg};`,
      `  @bottom-center { content: counter(page); font: 8.5pt "Nunito Sans", sans-serif; color: ${number}; } }`,
      '@page :first { @bottom-center { content: none; } }',
    ].join('\n');
    this.stage.className = 'book-stage';
    this.pages.className = 'book-pages';
    root.append(this.stage, this.pages);
    document.head.appendChild(this.style);
    document.body.appendChild(root);
    document.documentElement.classList.add('book-present');
    document.documentElement.style.setProperty('--book-page-bg', bg);
    document.title = request.title;
  }

  discard(): void {
    this.root.remove();
    this.style.remove();
    document.title = this.pageTitle;
    if (shown === this || shown === null) document.documentElement.style.removeProperty('--book-page-bg');
    if (shown === this || shown === null) document.documentElement.classList.remove('book-present');
    for (const url of this.made) URL.revokeObjectURL(url);
    this.made.length = 0;
  }

  private check(): void {
    if (this.signal.aborted) throw new DOMException('cancelled', 'AbortError');
  }

  /** The page element of a placement, made when first used. */
  private pageFor({ page, span }: Placement): HTMLElement {
    let el = this.pageEls.get(page);
    if (!el) {
      el = document.createElement('section');
      el.className = span > 1 ? 'book-page book-tall' : 'book-page';
      if (span > 1) el.style.height = `calc(${span} * var(--book-height) - 1px)`;
      el.dataset.page = String(page + 1);
      this.pageEls.set(page, el);
      this.pages.appendChild(el);
    }
    return el;
  }

  /** Measures the entries in the stage (after their media and fonts are ready) and lays them on pages. */
  private async lay(entries: Entry[], chapterPages: number[]): Promise<void> {
    for (const entry of entries) this.stage.appendChild(entry.el);
    await readyMedia(this.stage, {
      lang: this.request.lang,
      // A photo's bubble is at most four fifths of the text's width, less its inner spacing and border (see the stylesheet).
      photoWidth: textArea(this.geometry).width * PX_PER_MM * 0.8 - 2.1 * PX_PER_MM,
      photoHeight: textArea(this.geometry).height * PX_PER_MM * 0.6,
      made: this.made,
      signal: this.signal,
    });
    this.check();
    // A first layout asks for the fonts the stretch needs; measuring waits until they are in.
    void this.stage.getBoundingClientRect();
    await document.fonts.ready;
    this.check();
    // Media may have replaced an entry's own element (a photo that cannot be read): re-read them.
    const heights = entries.map((entry) => entry.el.getBoundingClientRect().height);
    const fitted: HTMLImageElement[] = [];
    entries.forEach((entry, i) => {
      const next = i + 1 < entries.length ? i + 1 : -1;
      if (entry.keep && next >= 0 && heights[i] + heights[next] > this.filler.room()) {
        heights[next] = this.fitPhoto(entries[next].el, heights[next], this.filler.room() - heights[i], fitted);
      }
      if (heights[i] > this.filler.room()) heights[i] = this.fitPhoto(entry.el, heights[i], this.filler.room(), fitted);
      const placement = this.filler.place(heights[i], {
        fresh: entry.fresh,
        withNext: entry.keep && i + 1 < entries.length ? heights[i + 1] : 0,
      });
      if (entry.chapter !== undefined) chapterPages[entry.chapter] = placement.page + 1;
      if (entry.sender !== undefined && placement.page !== this.lastPage && placement.span === 1) this.name(entry, heights[i]);
      this.lastPage = placement.page;
      this.pageFor(placement).appendChild(entry.el);
    });
    // Printed smaller, a photo may now carry more pixels than 300 dpi needs.
    await Promise.all(fitted.map((img) => limitResolution(img, { made: this.made })));
  }

  private lastPage = -1;

  /** A run of one sender that goes on over a page: the new page says again whose it is. */
  private name(entry: Entry, height: number): void {
    addSenderName(entry.el, entry.sender!);
    const extra = entry.el.getBoundingClientRect().height - height;
    if (this.filler.room() >= extra) this.filler.grow(extra);
    else entry.el.querySelector('.book-sender')?.remove();
  }

  /**
   * A photo that would leave a large gap at the foot of a page, for want of a little room, is made
   * smaller to fill that room instead. Gives the block's height as it now is.
   */
  private fitPhoto(el: HTMLElement, height: number, room: number, fitted: HTMLImageElement[]): number {
    const photo = el.querySelector<HTMLImageElement>('img.book-photo');
    if (!photo || room < this.filler.pageHeight * 0.3) return height;
    const box = photo.getBoundingClientRect();
    const smaller = box.height - (height - room) - 1;
    if (smaller < this.filler.pageHeight * 0.2 || box.height <= 0) return height;
    photo.style.width = `${((box.width * smaller) / box.height).toFixed(2)}px`;
    fitted.push(photo);
    return el.getBoundingClientRect().height;
  }

  async build(onProgress: (progress: BookProgress) => void): Promise<BookOutcome> {
    const { request, source } = this;
    const messages = source.messages.filter((msg) => inPeriod(msg, request.from, request.to));
    if (messages.length === 0) return { kind: 'failed', message: translate(request.lang, 'book.empty_period') };
    const participants = source.participants && source.participants.length > 0
      ? [...source.participants]
      : sendersByActivity(messages);
    const ctx: BlockContext = {
      lang: request.lang,
      media: source.media,
      meSender: request.meSender,
      photos: request.photos,
      names: isGroupChat(source.participants ?? [], messages),
    };

    // Chapters: each run of one month's messages, in stored order.
    const chapters: { month: string; anchor: string; start: number }[] = [];
    messages.forEach((msg, i) => {
      const month = monthOf(msg.ts);
      if (chapters.length === 0 || chapters[chapters.length - 1].month !== month) {
        chapters.push({ month, anchor: `book-chapter-${chapters.length + 1}`, start: i });
      }
    });

    const cover = coverBlock({
      title: request.title,
      subtitle: request.subtitle,
      participants,
      firstMonth: chapters[0].month,
      lastMonth: chapters[chapters.length - 1].month,
      dedication: request.dedication,
      lang: request.lang,
    });
    this.pageFor(this.filler.whole()).appendChild(cover);
    this.pageEls.get(0)!.classList.add('book-cover-page');

    const chapterPages: number[] = [];
    const lines = chapters.map((chapter) => contentsLine(chapter.month, chapter.anchor, request.lang));
    await this.lay([
      { el: contentsHeading(request.lang), fresh: true, keep: true },
      ...lines.map(({ line }) => ({ el: line })),
    ], chapterPages);
    onProgress({ pagesDone: this.filler.pages });

    let chapter = -1;
    let day = '';
    let runSender: string | null = null;
    for (let from = 0; from < messages.length; from += STRETCH) {
      this.check();
      const entries: Entry[] = [];
      const until = Math.min(messages.length, from + STRETCH);
      for (let i = from; i < until; i++) {
        const msg = messages[i];
        if (chapter + 1 < chapters.length && chapters[chapter + 1].start === i) {
          chapter++;
          entries.push({ el: chapterHeading(chapters[chapter].month, chapters[chapter].anchor, request.lang), fresh: true, keep: true, chapter });
          day = '';
        }
        if (dayKey(msg.ts) !== day) {
          day = dayKey(msg.ts);
          entries.push({ el: dayHeading(msg.ts, request.lang), keep: true });
          runSender = null;
        }
        const notice = msg.kind === 'system' && !msg.call;
        const incoming = !notice && !isOwnMessage(msg.sender, request.meSender);
        const withName = ctx.names && incoming && msg.sender !== runSender;
        runSender = notice ? null : msg.sender;
        const unnamed = ctx.names && incoming && !withName && msg.sender ? msg.sender : undefined;
        entries.push({ el: messageBlock(msg, ctx, withName), ...(unnamed !== undefined ? { sender: unnamed } : {}) });
      }
      await this.lay(entries, chapterPages);
      onProgress({ pagesDone: this.filler.pages });
      await pause();
    }
    this.check();

    lines.forEach(({ page }, i) => {
      page.textContent = String(chapterPages[i]);
    });
    this.stage.remove();
    this.root.dataset.pages = String(this.filler.pages);
    this.root.classList.add('book-ready');
    await document.fonts.ready;
    this.check();
    return { kind: 'printed' };
  }
}
