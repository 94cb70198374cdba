import { useLayoutEffect, useMemo, useState } from 'preact/hooks';
import type { Locale, MediaResolver, Message } from '../records';
import { translate, type MessageKey } from '../i18n/catalogue';
import { DocsTab } from './DocsTab';
import { InsightsTab } from './InsightsTab';
import { LinksTab } from './LinksTab';
import { MediaTab } from './MediaTab';
import { docItems, linkItems, mediaItems } from './overview';

export type InfoTab = 'media' | 'links' | 'docs' | 'insights';

const TABS: ReadonlyArray<[InfoTab, MessageKey]> = [
  ['media', 'info.tab.media'],
  ['links', 'info.tab.links'],
  ['docs', 'info.tab.docs'],
  ['insights', 'info.tab.insights'],
];

interface Props {
  messages: readonly Message[];
  media: MediaResolver;
  title: string;
  subtitle: string | null;
  locale: Locale;
  /** Closes the sheet and shows the message. */
  onJumpToMessage: (id: Message['id']) => void;
  /** Closes the sheet and shows the month ("YYYY-MM"). */
  onJumpToMonth: (month: string) => void;
  onClose: () => void;
}

/**
 * The chat's info: its media, links and documents and its insights, each item a way back to
 * its place in the conversation. Each list is made only when its tab is first shown.
 */
export function InfoSheet({ messages, media, title, subtitle, locale, onJumpToMessage, onJumpToMonth, onClose }: Props) {
  const [tab, setTab] = useState<InfoTab>('media');
  const t = (key: MessageKey) => translate(locale, key);
  const lists = useMemo(() => {
    const made: Partial<Record<'media' | 'links' | 'docs', unknown>> = {};
    return {
      media: () => (made.media ??= mediaItems(messages, media)) as ReturnType<typeof mediaItems>,
      links: () => (made.links ??= linkItems(messages)) as ReturnType<typeof linkItems>,
      docs: () => (made.docs ??= docItems(messages, media)) as ReturnType<typeof docItems>,
    };
  }, [messages, media]);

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
          <button type="button" class="info-close" aria-label={t('info.close')} onClick={onClose}>✕</button>
        </div>
        <div class="info-tabs" role="tablist" aria-label={t('info.tabs')}>
          {TABS.map(([id, key]) => (
            <button
              type="button"
              role="tab"
              key={id}
              id={`info-tab-${id}`}
              class="info-tab"
              data-tab={id}
              aria-selected={tab === id ? 'true' : 'false'}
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
            <InsightsTab messages={messages} title={title} locale={locale} onJumpToMonth={onJumpToMonth} />
          )}
        </div>
      </div>
    </div>
  );
}
