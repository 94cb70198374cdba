import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Locale, MediaResolver, Message } from '../records';
import { translate, type MessageKey } from '../i18n/catalogue';
import { DocsTab } from './DocsTab';
import { InsightsTab } from './InsightsTab';
import { LinksTab } from './LinksTab';
import { MediaTab } from './MediaTab';
import { docItems, linkItems, mediaItems } from './overview';
import { useInsights } from './useInsights';
import { BookSheet } from '../book/BookSheet';
import type { BookMaker } from '../book/bookMaker';
import type { BookChat } from '../book/bookRequest';

export type InfoTab = 'media' | 'links' | 'docs' | 'insights';

const TABS: ReadonlyArray<[InfoTab, MessageKey]> = [
  ['media', 'info.tab.media'],
  ['links', 'info.tab.links'],
  ['docs', 'info.tab.docs'],
  ['insights', 'info.tab.insights'],
];

interface Props {
  messages: readonly Message[];
  /** Whether every message of the chat has arrived; the insights wait for it. */
  complete?: boolean;
  media: MediaResolver;
  title: string;
  subtitle: string | null;
  locale: Locale;
  /** Closes the sheet and shows the message. */
  onJumpToMessage: (id: Message['id']) => void;
  /** Closes the sheet and shows the month ("YYYY-MM"). */
  onJumpToMonth: (month: string) => void;
  onClose: () => void;
  /** Offers a book of the chat, made by `maker`, when given. */
  book?: { chat: BookChat; maker: BookMaker };
}

/**
 * The chat's info: its media, links and documents and its insights, each item a way back to
 * its place in the conversation. Each list is made only when its tab is first shown.
 */
export function InfoSheet({ messages, complete = true, media, title, subtitle, locale, onJumpToMessage, onJumpToMonth, onClose, book }: Props) {
  const [tab, setTab] = useState<InfoTab>('media');
  const [bookOpen, setBookOpen] = useState(false);
  const closeBook = useCallback(() => setBookOpen(false), []);
  // Worked out from the moment the sheet opens, whichever tab is shown, so that the insights are
  // ready sooner and a look at another tab does not start them again.
  const insights = useInsights(messages, complete);
  const t = (key: MessageKey) => translate(locale, key);
  const lists = useMemo(() => {
    const made: Partial<Record<'media' | 'links' | 'docs', unknown>> = {};
    return {
      media: () => (made.media ??= mediaItems(messages, media)) as ReturnType<typeof mediaItems>,
      links: () => (made.links ??= linkItems(messages)) as ReturnType<typeof linkItems>,
      docs: () => (made.docs ??= docItems(messages, media)) as ReturnType<typeof docItems>,
    };
  }, [messages, media]);

  const tablist = useRef<HTMLDivElement>(null);

  // The keyboard starts on the open tab, and goes back to where it was when the sheet closes.
  useLayoutEffect(() => {
    const before = document.activeElement as HTMLElement | null;
    tablist.current?.querySelector<HTMLElement>('[aria-selected="true"]')?.focus();
    return () => {
      if (before?.isConnected) before.focus();
    };
  }, []);

  /** Left and right arrows, Home and End move between the tabs, as in any tab list. */
  const onTabKey = (event: KeyboardEvent) => {
    const at = TABS.findIndex(([id]) => id === tab);
    const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: TABS.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    const next = TABS[(to + TABS.length) % TABS.length][0];
    setTab(next);
    tablist.current?.querySelector<HTMLElement>(`[data-tab="${next}"]`)?.focus();
  };

  // A layout effect: the sheet takes Escape from the moment it is shown.
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  return (
    <>
    <div class="sheet-overlay info-overlay" onClick={onClose}>
      <div
        class="sheet info-sheet"
        role="dialog"
        aria-modal="true"
        aria-labelledby="info-title"
        onClick={(e) => e.stopPropagation()}
      >
        <div class="info-head">
          <div class="info-heading">
            <h2 id="info-title" class="info-title"><bdi>{title}</bdi></h2>
            {subtitle !== null && <div class="info-subtitle"><bdi>{subtitle}</bdi></div>}
          </div>
          {book && (
            <button type="button" class="book-open" onClick={() => setBookOpen(true)}>
              <span aria-hidden="true">📖 </span>{t('book.open')}
            </button>
          )}
          <button type="button" class="info-close" aria-label={t('info.close')} onClick={onClose}>✕</button>
        </div>
        <div class="info-tabs" role="tablist" aria-label={t('info.tabs')} ref={tablist} onKeyDown={onTabKey}>
          {TABS.map(([id, key]) => (
            <button
              type="button"
              role="tab"
              key={id}
              id={`info-tab-${id}`}
              class="info-tab"
              data-tab={id}
              aria-selected={tab === id ? 'true' : 'false'}
              tabIndex={tab === id ? 0 : -1}
              aria-controls="info-panel"
              onClick={() => setTab(id)}
            >
              {t(key)}
            </button>
          ))}
        </div>
        <div class="info-panel" id="info-panel" role="tabpanel" aria-labelledby={`info-tab-${tab}`} data-panel={tab}>
          {tab === 'media' && <MediaTab items={lists.media()} media={media} locale={locale} onJump={onJumpToMessage} />}
          {tab === 'links' && <LinksTab items={lists.links()} locale={locale} onJump={onJumpToMessage} />}
          {tab === 'docs' && <DocsTab items={lists.docs()} media={media} locale={locale} onJump={onJumpToMessage} />}
          {tab === 'insights' && (
            <InsightsTab state={insights} title={title} locale={locale} onJumpToMonth={onJumpToMonth} />
          )}
        </div>
      </div>
    </div>
    {book && bookOpen && (
      <BookSheet messages={messages} complete={complete} chat={book.chat} maker={book.maker} locale={locale} onClose={closeBook} />
    )}
    </>
  );
}
