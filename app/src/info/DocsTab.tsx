import { useEffect, useRef, useState } from 'preact/hooks';
import type { Locale, MediaResolver, Message } from '../records';
import { translate } from '../i18n/catalogue';
import { fetchBlob } from '../chat/mediaSource';
import { whenVisible } from '../chat/whenVisible';
import { formatDay, formatSize } from './format';
import type { DocItem } from './overview';
import { useProgressive } from './useProgressive';

const PAGE = 200;

interface Props {
  items: DocItem[];
  media: MediaResolver;
  locale: Locale;
  onJump: (id: Message['id']) => void;
}

export function DocsTab({ items, media, locale, onJump }: Props) {
  const marker = useRef<HTMLLIElement>(null);
  const shown = useProgressive(items.length, PAGE, marker);
  if (items.length === 0) return <p class="info-empty">{translate(locale, 'info.empty.docs')}</p>;
  return (
    <ul class="info-rows">
      {items.slice(0, shown).map((item) => (
        <li key={String(item.messageId)}>
          <DocRow item={item} media={media} locale={locale} onJump={onJump} />
        </li>
      ))}
      {shown < items.length && <li class="info-more" ref={marker} />}
    </ul>
  );
}

/** The size of a present file, read once its row comes into view. */
function useFileSize(url: string | undefined, ref: { current: Element | null }): number | null {
  const [size, setSize] = useState<number | null>(null);
  useEffect(() => {
    const el = ref.current;
    if (url === undefined || !el) return undefined;
    let live = true;
    const stop = whenVisible(el, () => {
      fetchBlob(url)
        .then((blob) => {
          if (live) setSize(blob.size);
        })
        .catch(() => {});
    }, { root: el.closest('.info-panel') });
    return () => {
      live = false;
      stop();
    };
  }, [url]);
  return size;
}

function DocRow({ item, media, locale, onJump }: { item: DocItem; media: MediaResolver; locale: Locale; onJump: (id: Message['id']) => void }) {
  const ref = useRef<HTMLButtonElement>(null);
  const size = useFileSize(item.present ? media.url(item.fileName) : undefined, ref);
  const facts = [item.type, item.present ? (size === null ? null : formatSize(size, locale)) : translate(locale, 'info.doc_missing')]
    .filter((fact): fact is string => fact !== null && fact !== '');
  return (
    <button type="button" ref={ref} class="info-row info-doc" data-message-id={String(item.messageId)} onClick={() => onJump(item.messageId)}>
      <span class="info-row-icon" aria-hidden="true">📄</span>
      <span class="info-row-main">
        <span class="info-doc-name"><bdi>{item.fileName}</bdi></span>
        <span class="info-row-meta">{facts.join(' · ')}</span>
        <span class="info-row-meta"><bdi>{item.sender}</bdi> · {formatDay(item.ts, locale)}</span>
      </span>
    </button>
  );
}
