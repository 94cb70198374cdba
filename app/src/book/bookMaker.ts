// What the book sheet asks for, and the one operation that makes the book: the host typesets a PDF on the
// desktop, the browser prints a paged layout in the stand-alone page.
import type { Appearance, Locale } from '../records';

export type BookPageSize = 'a5' | 'a4' | 'letter';

export interface BookRequest {
  /** The open memory or library entry whose chat is printed; absent in the stand-alone page. */
  memoryId?: string;
  /** The chat's title as shown, with the subtitle and dedication the chat shows. */
  title: string;
  subtitle?: string;
  dedication?: string;
  /** Whose messages go on the own side. */
  meSender: string;
  size: BookPageSize;
  /** First and last month printed, "YYYY-MM"; absent for the chat's first or last month. */
  from?: string;
  to?: string;
  photos: boolean;
  lang: Locale;
  /** The chat's palette, so that the book's bubbles match what the reader sees. */
  appearance: Appearance;
  colors: Record<string, string>;
}

export interface BookProgress {
  pagesDone: number;
}

export type BookOutcome =
  | { kind: 'saved'; path: string }
  | { kind: 'printed' }
  | { kind: 'cancelled' }
  | { kind: 'failed'; message: string };

export interface BookMaker {
  /** Makes the book; `signal` cancels it, which ends with the outcome "cancelled". Never rejects. */
  make(request: BookRequest, onProgress: (progress: BookProgress) => void, signal: AbortSignal): Promise<BookOutcome>;
  /** Opens a saved book with the system's default application, where the platform can. */
  openSaved?(path: string): Promise<void>;
}
