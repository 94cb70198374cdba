import { useRef } from 'preact/hooks';
import type { Locale, Message } from '../records';
import { translate } from '../i18n/catalogue';
import { formatDay } from './format';
import type { LinkItem } from './overview';
import { useProgressive } from './useProgressive';

const PAGE = 200;

interface Props {
  items: LinkItem[];
  locale: Locale;
  onJump: (id: Message['id']) => void;
}

/** Every link of the conversation; a click shows the message it was sent in rather than opening it. */
export function LinksTab({ items, locale, onJump }: Props) {
  const marker = useRef<HTMLLIElement>(null);
  const shown = useProgressive(items.length, PAGE, marker);
  if (items.length === 0) return <p class="info-empty">{translate(locale, 'info.empty.links')}</p>;
  return (
    <ul class="info-rows">
      {items.slice(0, shown).map((item, i) => (
        <li key={i}>
          <button type="button" class="info-row info-link" data-message-id={String(item.messageId)} onClick={() => onJump(item.messageId)}>
            <span class="info-row-icon" aria-hidden="true">🔗</span>
            <span class="info-row-main">
              <span class="info-url" dir="ltr">{item.url}</span>
              <span class="info-row-meta"><bdi>{item.sender}</bdi> · {formatDay(item.ts, locale)}</span>
            </span>
          </button>
        </li>
      ))}
      {shown < items.length && <li class="info-more" ref={marker} />}
    </ul>
  );
}
