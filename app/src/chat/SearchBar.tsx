import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { showsCounter } from './search';

interface Props {
  query: string;
  count: number;
  /** 1-based number of the current hit, 0 without hits. */
  position: number;
  locale: Locale;
  onQuery: (query: string) => void;
  onPrev: () => void;
  onNext: () => void;
  onClose: () => void;
}

export function SearchBar({ query, count, position, locale, onQuery, onPrev, onNext, onClose }: Props) {
  const field = useRef<HTMLInputElement>(null);
  useLayoutEffect(() => field.current?.focus(), []);

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      if (e.shiftKey) onPrev();
      else onNext();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      onClose();
    }
  };

  return (
    <div class="searchbar">
      <input
        ref={field}
        type="text"
        value={query}
        placeholder={translate(locale, 'search.placeholder')}
        onInput={(e) => onQuery(e.currentTarget.value)}
        onKeyDown={onKeyDown}
      />
      <span class="search-count">{showsCounter(query) ? `${position}/${count}` : ''}</span>
      <button type="button" class="search-nav" aria-label={translate(locale, 'search.prev')} disabled={count === 0} onClick={onPrev}>▲</button>
      <button type="button" class="search-nav" aria-label={translate(locale, 'search.next')} disabled={count === 0} onClick={onNext}>▼</button>
      <button type="button" class="search-close" aria-label={translate(locale, 'search.close')} onClick={onClose}>✕</button>
    </div>
  );
}
