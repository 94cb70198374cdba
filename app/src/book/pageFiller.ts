// Where each block of a book goes: blocks are measured once and laid on pages one after another,
// so that the contents can name the page each chapter begins on before anything is printed.

export interface Placement {
  /** Index of the page the block starts on, from 0. */
  page: number;
  /** Pages the block takes: 1, or more for a block taller than a page. */
  span: number;
}

export interface PlaceOptions {
  /** The block begins a new page. */
  fresh?: boolean;
  /** Height of the block that must follow on the same page (a heading's first message). */
  withNext?: number;
}

export class PageFiller {
  /** Pages begun so far. */
  pages = 0;
  private used = 0;
  private open = false;

  /**
   * `usable` is the height a page's blocks may fill, a little less than the page's text area so
   * that printing, which lays text out anew, never finds a page fuller than it was measured.
   */
  constructor(private readonly usable: number) {}

  /** Height still free on the page being filled; a whole page when none is open. */
  room(): number {
    return this.open ? this.usable - this.used : this.usable;
  }

  /** The height a page's blocks may fill. */
  get pageHeight(): number {
    return this.usable;
  }

  /** The block just placed on the page being filled grew by `extra`. */
  grow(extra: number): void {
    this.used += extra;
  }

  /** A block that has a page to itself (the cover). */
  whole(): Placement {
    this.open = false;
    return { page: this.pages++, span: 1 };
  }

  place(height: number, { fresh = false, withNext = 0 }: PlaceOptions = {}): Placement {
    if (height > this.usable) {
      // Longer than a page: it starts a page of its own and runs over as many as it needs, with
      // room to spare for the lines that printing moves to the next page rather than split.
      const span = Math.ceil((height * 1.06) / this.usable);
      const page = this.pages;
      this.pages += span;
      this.open = false;
      return { page, span };
    }
    const need = height + withNext <= this.usable ? height + withNext : height;
    if (!this.open || (fresh && this.used > 0) || this.used + need > this.usable) {
      this.pages++;
      this.used = 0;
      this.open = true;
    }
    this.used += height;
    return { page: this.pages - 1, span: 1 };
  }
}
