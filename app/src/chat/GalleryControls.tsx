import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { useLoadableUrl } from '../media/useLoadableUrl';

interface Props {
  /** Index of the enlarged photo, from 0. */
  position: number;
  total: number;
  /** Photos to load ahead: the ones next to the enlarged photo. */
  neighbours: readonly string[];
  locale: Locale;
  onStep: (direction: 1 | -1) => void;
}

/**
 * Moves through the conversation's photos inside the lightbox: previous and next buttons, the
 * Left and Right arrow keys, and an "n / total" counter. The gallery stops at its first and last
 * photo. Clicks on the controls stay here, so they never close the lightbox.
 */
export function GalleryControls({ position, total, neighbours, locale, onStep }: Props) {
  const step = useRef(onStep);
  step.current = onStep;

  // A layout effect, so that a closed lightbox never takes another arrow key.
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      if (event.key === 'ArrowLeft') step.current(-1);
      else if (event.key === 'ArrowRight') step.current(1);
      else return;
      event.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const press = (direction: 1 | -1) => (event: Event) => {
    event.stopPropagation();
    onStep(direction);
  };
  return (
    <>
      <button
        type="button"
        class="lightbox-nav lightbox-prev"
        aria-label={translate(locale, 'lightbox.prev')}
        disabled={position <= 0}
        onClick={press(-1)}
      >
        ‹
      </button>
      <button
        type="button"
        class="lightbox-nav lightbox-next"
        aria-label={translate(locale, 'lightbox.next')}
        disabled={position >= total - 1}
        onClick={press(1)}
      >
        ›
      </button>
      <div class="lightbox-count">{`${position + 1} / ${total}`}</div>
      <div class="lightbox-preload" hidden>
        {neighbours.map((url) => (
          <Preload key={url} url={url} />
        ))}
      </div>
    </>
  );
}

function Preload({ url }: { url: string }) {
  return <img src={useLoadableUrl(url)} alt="" />;
}
