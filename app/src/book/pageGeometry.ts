// Page sizes and margins of a book, in millimetres, and what of a page its text may fill.
import type { BookPageSize } from './bookMaker';

export interface PageGeometry {
  /** The name `@page { size }` takes. */
  cssSize: string;
  width: number;
  height: number;
  margin: { top: number; right: number; bottom: number; left: number };
}

const GEOMETRY: Record<BookPageSize, PageGeometry> = {
  a5: { cssSize: 'A5', width: 148, height: 210, margin: { top: 14, right: 14, bottom: 17, left: 14 } },
  a4: { cssSize: 'A4', width: 210, height: 297, margin: { top: 20, right: 22, bottom: 22, left: 22 } },
  letter: { cssSize: 'letter', width: 215.9, height: 279.4, margin: { top: 19, right: 22, bottom: 22, left: 22 } },
};

export function pageGeometry(size: BookPageSize): PageGeometry {
  return GEOMETRY[size];
}

/** CSS pixels in a millimetre, as both the screen and print layouts count them. */
export const PX_PER_MM = 96 / 25.4;

/** Width and height of the text area, in millimetres. */
export function textArea(geometry: PageGeometry): { width: number; height: number } {
  const { width, height, margin } = geometry;
  return { width: width - margin.left - margin.right, height: height - margin.top - margin.bottom };
}
