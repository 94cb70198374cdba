import { useRef } from 'preact/hooks';
import type { Locale, MediaResolver, Message } from '../records';
import { translate } from '../i18n/catalogue';
import { formatMonth } from './format';
import { MediaTile } from './MediaTile';
import { byMonth, type MediaItem } from './overview';
import { useProgressive } from './useProgressive';

/** Tiles drawn per step as the reader scrolls down the grid. */
const PAGE = 60;

interface Props {
  items: MediaItem[];
  media: MediaResolver;
  locale: Locale;
  onJump: (id: Message['id']) => void;
}

export function MediaTab({ items, media, locale, onJump }: Props) {
  const marker = useRef<HTMLDivElement>(null);
  const shown = useProgressive(items.length, PAGE, marker);
  if (items.length === 0) return <p class="info-empty">{translate(locale, 'info.empty.media')}</p>;
  return (
    <div class="info-media">
      {byMonth(items.slice(0, shown)).map((group) => (
        <section class="info-month-group" key={group.month}>
          <h3 class="info-month-heading">{formatMonth(group.month, locale)}</h3>
          <div class="info-grid">
            {group.items.map((item) => (
              <MediaTile key={`${item.messageId}`} item={item} media={media} locale={locale} onJump={onJump} />
            ))}
          </div>
        </section>
      ))}
      {shown < items.length && <div class="info-more" ref={marker} />}
    </div>
  );
}
