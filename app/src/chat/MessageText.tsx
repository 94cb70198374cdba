import { linkPieces } from './links';

/** A message text as plain and link pieces, every piece inserted as text. */
export function MessageText({ text }: { text: string }) {
  return (
    <div class="text">
      {linkPieces(text).map((piece, i) =>
        piece.link
          ? <a key={i} href={piece.text} target="_blank" rel="noopener noreferrer">{piece.text}</a>
          : <span key={i}>{piece.text}</span>)}
    </div>
  );
}
