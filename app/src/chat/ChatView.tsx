import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { BaseConfig, Locale, MediaResolver, Message, MessageArrival, ThemeDescriptor, ViewerSettings } from '../records';
import { CustomisationSheet } from '../customise/CustomisationSheet';
import { SceneFrame } from '../skins/SceneFrame';
import { translate } from '../i18n/catalogue';
import { findCarriedTheme, findSkin, skinOptions } from '../skins/catalogue';
import { ChatHeader } from './ChatHeader';
import { buildDateIndex, firstDayOfMonth } from './dates';
import { DateSheet } from './DateSheet';
import { GalleryControls } from './GalleryControls';
import { GoToBottom, isFarFromEnd } from './GoToBottom';
import { Lightbox } from './Lightbox';
import { MessageList } from './MessageList';
import { scrollToElement, scrollToEnd, scrollToStart, stopSettling } from './scrollToElement';
import { SearchBar } from './SearchBar';
import { useSearch } from './useSearch';
import { searchedText } from './kinds/shownTexts';
import { ownSideOf } from './ownSide';
import { focusSearchField, useChatKeys } from './useChatKeys';
import { useMatchHighlight } from './useMatchHighlight';
import { usePhotoGallery } from './usePhotoGallery';
import { useListReady } from './useListReady';
import { useArrived } from './useArrived';
import { shownSubtitle, shownTitle } from './title';
import { isGroupChat } from './senders';
import { InfoSheet } from '../info/InfoSheet';
import type { BookMaker } from '../book/bookMaker';
import type { BookChat } from '../book/bookRequest';
import { resolvedColours } from '../skins/uiColors';

export interface ChatViewProps {
  messages: Message[];
  /** Present while `messages` is still growing, piece by piece. */
  arrival?: MessageArrival;
  media: MediaResolver;
  meSender: string;
  baseConfig: BaseConfig;
  settings: ViewerSettings;
  locale?: Locale;
  skin: string;
  paletteId?: string | null;
  carriedThemes: ThemeDescriptor[];
  participants: string[];
  onSettings: (change: ViewerSettings) => void;
  onBack?: () => void;
  /** Makes books of the chat from its info sheet; without one the sheet offers none. */
  bookMaker?: BookMaker;
  /** The open memory, for a maker that reads it from the host. */
  memoryId?: string;
}

/**
 * The conversation screen. Tool state (search, sheets, lightbox, go-to-bottom) lives here and
 * never reaches the message list, which is memoised and so is not drawn again while the reader
 * types or opens a sheet.
 */
export function ChatView(props: ChatViewProps) {
  const { messages, arrival, media, meSender, baseConfig, settings, skin, carriedThemes, participants, onSettings, onBack, bookMaker, memoryId } = props;
  const locale: Locale = props.locale ?? 'es';
  const paletteId = props.paletteId ?? undefined;

  const [enlarged, setEnlarged] = useState<string | null>(null);
  const [customising, setCustomising] = useState(false);
  const [dateSheetOpen, setDateSheetOpen] = useState(false);
  const [infoOpen, setInfoOpen] = useState(false);
  const [showGoToBottom, setShowGoToBottom] = useState(false);
  const body = useRef<HTMLDivElement>(null);

  const { complete: arrived, cutShort } = useArrived(arrival);
  // What is worked out from the whole list and kept by its identity (search and date indexes, names
  // in groups, the photo gallery, the chat info) must not outlive the arrival: the complete list is
  // a new array, so all of it is worked out again from every message.
  const allMessages = useMemo(() => (arrival && arrived ? messages.slice() : messages), [messages, arrival, arrived]);
  const listReady = useListReady(messages);
  /** Scrolls to an element, waiting for the list to finish drawing when it is not there yet. */
  const jump = useCallback((id: string, flash: boolean) => listReady.whenPresent(id, () => scrollToElement(id, flash)), [listReady]);
  const searchedTextOf = useMemo(() => {
    const own = ownSideOf(meSender);
    return (msg: Message) => searchedText(msg, own(msg.sender), locale);
  }, [meSender, locale]);
  const search = useSearch(allMessages, jump, listReady.afterRendered, searchedTextOf);
  useMatchHighlight(search.isOpen, search.query, search.hits, search.position, listReady.afterRendered);

  const dateIndex = useMemo(() => {
    let index: ReturnType<typeof buildDateIndex> | null = null;
    return () => (index ??= buildDateIndex(allMessages));
  }, [allMessages]);
  const theme = useMemo(() => findCarriedTheme(skin, carriedThemes), [skin, carriedThemes]);
  const options = useMemo(() => skinOptions(carriedThemes), [carriedThemes]);
  const hasScene = theme?.scene != null;
  const showNames = useMemo(() => isGroupChat(participants, allMessages), [participants, allMessages]);

  const title = shownTitle(settings, baseConfig);
  const subtitle = shownSubtitle(settings, baseConfig);
  const book = useMemo(() => {
    if (!bookMaker) return undefined;
    const palette = findSkin(skin, carriedThemes)?.palettes.find((p) => p.id === paletteId);
    const chat: BookChat = {
      title,
      meSender,
      appearance: palette?.appearance ?? 'light',
      colors: resolvedColours(palette?.colors ?? {}),
      ...(subtitle !== null ? { subtitle } : {}),
      ...(baseConfig.dedication ? { dedication: baseConfig.dedication } : {}),
      ...(memoryId !== undefined ? { memoryId } : {}),
    };
    return { chat, maker: bookMaker };
  }, [bookMaker, skin, carriedThemes, paletteId, title, subtitle, meSender, baseConfig.dedication, memoryId]);

  const onOpenImage = useCallback((url: string) => setEnlarged(url), []);
  const closeLightbox = useCallback(() => setEnlarged(null), []);
  const closeInfo = useCallback(() => setInfoOpen(false), []);
  const gallery = usePhotoGallery(allMessages, media, enlarged, setEnlarged);
  const onScroll = () => {
    if (body.current) setShowGoToBottom(isFarFromEnd(body.current));
  };
  const goToBottom = () => {
    if (body.current) scrollToEnd(body.current);
  };
  // The reader's own scrolling ends any correction still running after a jump.
  useEffect(() => {
    const el = body.current;
    if (!el) return undefined;
    const events = ['wheel', 'touchstart', 'pointerdown'] as const;
    for (const name of events) el.addEventListener(name, stopSettling, { passive: true });
    return () => {
      for (const name of events) el.removeEventListener(name, stopSettling);
    };
  }, []);
  useChatKeys(
    {
      find: () => (search.isOpen ? focusSearchField() : search.open()),
      'next-hit': () => search.isOpen && search.next(),
      'previous-hit': () => search.isOpen && search.prev(),
      start: () => {
        if (body.current) scrollToStart(body.current);
      },
      end: goToBottom,
    },
    enlarged === null && !dateSheetOpen && !customising && !infoOpen,
  );

  return (
    <div class={hasScene ? 'chat has-theme-scene' : 'chat'}>
      {hasScene && theme && <SceneFrame theme={theme} paletteId={paletteId} />}
      <ChatHeader
        title={shownTitle(settings, baseConfig)}
        subtitle={shownSubtitle(settings, baseConfig)}
        locale={locale}
        onBack={onBack}
        onSearch={search.open}
        onDate={() => setDateSheetOpen(true)}
        onInfo={() => setInfoOpen(true)}
        onSettings={() => setCustomising(true)}
      />
      {search.isOpen && (
        <SearchBar
          query={search.query}
          count={search.hits.count}
          position={search.hits.count > 0 ? search.position + 1 : 0}
          locale={locale}
          onQuery={search.setQuery}
          onPrev={search.prev}
          onNext={search.next}
          onClose={search.close}
        />
      )}
      {/* Focusable, so the conversation can be scrolled from the keyboard even with no link in view. */}
      <div class="chat-body" ref={body} tabIndex={0} onScroll={onScroll}>
        <MessageList
          messages={messages}
          arrival={arrival}
          media={media}
          meSender={meSender}
          locale={locale}
          onOpenImage={onOpenImage}
          showNames={showNames}
          onRendered={listReady.onRendered}
        />
        {cutShort && (
          <div class="system arrival-cut-short" role="alert">
            <span>{translate(locale, 'chat.rest_missing')}</span>
          </div>
        )}
      </div>
      {showGoToBottom && <GoToBottom locale={locale} onClick={goToBottom} />}
      {enlarged !== null && (
        <Lightbox src={enlarged} locale={locale} onClose={closeLightbox}>
          {gallery.total > 1 && gallery.position >= 0 && (
            <GalleryControls
              position={gallery.position}
              total={gallery.total}
              neighbours={gallery.neighbours}
              locale={locale}
              onStep={gallery.step}
            />
          )}
        </Lightbox>
      )}
      {dateSheetOpen && (
        <DateSheet
          index={dateIndex()}
          locale={locale}
          onJump={(day) => jump(`day-${day}`, false)}
          onClose={() => setDateSheetOpen(false)}
        />
      )}
      {infoOpen && (
        <InfoSheet
          messages={allMessages}
          complete={arrived}
          media={media}
          title={shownTitle(settings, baseConfig)}
          subtitle={shownSubtitle(settings, baseConfig)}
          locale={locale}
          onJumpToMessage={(id) => {
            setInfoOpen(false);
            jump(`m${id}`, true);
          }}
          onJumpToMonth={(month) => {
            setInfoOpen(false);
            const day = firstDayOfMonth(dateIndex(), month);
            if (day !== null) jump(`day-${day}`, false);
          }}
          onClose={closeInfo}
          book={book}
        />
      )}
      {customising && (
        <CustomisationSheet
          settings={settings}
          defaultName={baseConfig.title}
          defaultSubtitle={baseConfig.subtitle ?? ''}
          dedicationText={baseConfig.dedication ?? ''}
          locale={locale}
          skin={skin}
          themeOptions={options}
          paletteOptions={findSkin(skin, carriedThemes)?.palettes ?? []}
          activePaletteId={paletteId}
          participants={participants}
          activeMeSender={meSender}
          onChange={onSettings}
          onClose={() => setCustomising(false)}
        />
      )}
    </div>
  );
}
