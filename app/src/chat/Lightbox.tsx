import type { ComponentChildren } from 'preact';
import { useLayoutEffect } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { useLoadableUrl } from '../media/useLoadableUrl';

interface Props {
  src: string;
  locale: Locale;
  onClose: () => void;
  /** Extra controls drawn over the overlay (the photo gallery's). */
  children?: ComponentChildren;
}

/** An enlarged photo over the whole window; Escape, the close button or the dark area close it. */
export function Lightbox({ src, locale, onClose, children }: Props) {
  const shown = useLoadableUrl(src);
  // Registered before the first paint, so an Escape pressed as soon as the photo shows is not lost.
  useLayoutEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  return (
    <div class="lightbox" onClick={onClose}>
      <img src={shown} alt="" onClick={(e) => e.stopPropagation()} />
      <button
        type="button"
        class="lightbox-close"
        aria-label={translate(locale, 'lightbox.close')}
        onClick={(e) => {
          e.stopPropagation();
          onClose();
        }}
      >
        ✕
      </button>
      {children}
    </div>
  );
}
