// Splits message text into plain and link pieces. A link runs from "http://" or "https://"
// (lower case only) to the next white space, so trailing punctuation stays part of it.

export interface TextPiece {
  text: string;
  link: boolean;
}

const LINK = /(https?:\/\/[^\s]+)/;

export function linkPieces(text: string): TextPiece[] {
  // split with a capturing group alternates plain stretches (even) and matches (odd).
  return text
    .split(LINK)
    .map((piece, i) => ({ text: piece, link: i % 2 === 1 }))
    .filter((piece) => piece.text !== '');
}
