import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { Locale, Message } from '../records';
import { translate, type MessageKey } from '../i18n/catalogue';
import { monthTitle } from '../chat/dates';
import type { BookMaker, BookOutcome, BookPageSize } from './bookMaker';
import { monthsWithMessages } from './bookMonths';
import { bookRequest, type BookChat } from './bookRequest';

interface Props {
  messages: readonly Message[];
  /** Whether every message has arrived: until then the months are not all known, and no book is made. */
  complete?: boolean;
  chat: BookChat;
  maker: BookMaker;
  /** The interface language: the sheet's texts, and the book's language until the reader picks another. */
  locale: Locale;
  onClose: () => void;
}

const SIZES: ReadonlyArray<[BookPageSize, MessageKey]> = [
  ['a5', 'book.size.a5'],
  ['a4', 'book.size.a4'],
  ['letter', 'book.size.letter'],
];

/** Named in their own language, as the locale switch names them. */
const LANGUAGES: ReadonlyArray<[Locale, string]> = [
  ['es', 'Español'],
  ['en', 'English'],
];

type Phase =
  | { kind: 'choosing' }
  | { kind: 'making'; pagesDone: number }
  | { kind: 'done'; outcome: BookOutcome };

/**
 * The choices of a book of the chat (page size, period, photos, language), then its making with
 * the pages done so far and a way to stop it, then what came of it.
 */
export function BookSheet({ messages, complete = true, chat, maker, locale, onClose }: Props) {
  const t = (key: MessageKey) => translate(locale, key);
  const months = useMemo(() => monthsWithMessages(messages), [messages]);
  const [size, setSize] = useState<BookPageSize>('a5');
  const [from, setFrom] = useState(months[0] ?? '');
  const [to, setTo] = useState(months[months.length - 1] ?? '');
  const [photos, setPhotos] = useState(true);
  const [lang, setLang] = useState<Locale>(locale);
  const [phase, setPhase] = useState<Phase>({ kind: 'choosing' });
  const [openFailed, setOpenFailed] = useState(false);
  const running = useRef<AbortController | null>(null);
  const mounted = useRef(true);
  const sheet = useRef<HTMLDivElement>(null);
  const making = phase.kind === 'making';
  const periodChosen = useRef(false);

  // While the conversation still arrives its months grow: the period stays the whole chat until the reader picks one.
  useLayoutEffect(() => {
    if (periodChosen.current || months.length === 0) return;
    setFrom(months[0]);
    setTo(months[months.length - 1]);
  }, [months]);

  // A layout effect, so that a sheet closed straight after it opened still stops its book.
  useLayoutEffect(() => () => {
    mounted.current = false;
    running.current?.abort();
  }, []);

  // The keyboard starts on the make button, and goes back to where it was when the sheet closes.
  useLayoutEffect(() => {
    const before = document.activeElement as HTMLElement | null;
    sheet.current?.querySelector<HTMLElement>('.book-make')?.focus();
    return () => {
      if (before?.isConnected) before.focus();
    };
  }, []);

  const cancel = () => running.current?.abort();

  // Taken before the chat info sheet's own listener, which would close the info sheet under this one.
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      if (running.current) running.current.abort();
      else onClose();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [onClose]);

  const make = async () => {
    if (running.current || months.length === 0 || !complete) return;
    const controller = new AbortController();
    running.current = controller;
    setOpenFailed(false);
    setPhase({ kind: 'making', pagesDone: 0 });
    const request = bookRequest(chat, { size, from, to, photos, lang }, months);
    let outcome: BookOutcome;
    try {
      outcome = await maker.make(
        request,
        (progress) => {
          if (mounted.current && running.current === controller) setPhase({ kind: 'making', pagesDone: progress.pagesDone });
        },
        controller.signal,
      );
    } catch (error) {
      // Makers resolve their failures; one that throws still ends as a failure the reader sees.
      outcome = { kind: 'failed', message: error instanceof Error ? error.message : String(error) };
    }
    if (controller.signal.aborted && outcome.kind !== 'saved') outcome = { kind: 'cancelled' };
    running.current = null;
    if (mounted.current) setPhase({ kind: 'done', outcome });
  };

  const openSaved = async (path: string) => {
    setOpenFailed(false);
    try {
      await maker.openSaved?.(path);
    } catch {
      if (mounted.current) setOpenFailed(true);
    }
  };

  const onFrom = (month: string) => {
    periodChosen.current = true;
    setFrom(month);
    if (to < month) setTo(month);
  };

  return (
    <div class="sheet-overlay book-overlay" onClick={() => !making && onClose()}>
      <div
        class="sheet book-sheet"
        role="dialog"
        aria-modal="true"
        aria-labelledby="book-heading"
        ref={sheet}
        onClick={(e) => e.stopPropagation()}
      >
        <h2 id="book-heading">{t('book.heading')}</h2>
        <fieldset class="book-choice book-sizes" disabled={making}>
          <legend>{t('book.size')}</legend>
          {SIZES.map(([id, key]) => (
            <label key={id} class={size === id ? 'book-option active' : 'book-option'}>
              <input type="radio" name="book-size" value={id} checked={size === id} onChange={() => setSize(id)} />
              <span>{t(key)}</span>
            </label>
          ))}
        </fieldset>
        <fieldset class="book-choice book-period" disabled={making || months.length === 0}>
          <legend>{t('book.period')}</legend>
          <label class="book-month">
            <span>{t('book.from')}</span>
            <select class="book-from" value={from} onChange={(e) => onFrom(e.currentTarget.value)}>
              {months.map((month) => <option key={month} value={month}>{monthTitle(month, locale)}</option>)}
            </select>
          </label>
          <label class="book-month">
            <span>{t('book.to')}</span>
            <select class="book-to" value={to} onChange={(e) => {
              periodChosen.current = true;
              setTo(e.currentTarget.value);
            }}>
              {months.filter((month) => month >= from).map((month) => (
                <option key={month} value={month}>{monthTitle(month, locale)}</option>
              ))}
            </select>
          </label>
        </fieldset>
        <fieldset class="book-choice" disabled={making}>
          <label class="book-photos">
            <input type="checkbox" checked={photos} onChange={(e) => setPhotos(e.currentTarget.checked)} />
            <span>{t('book.photos')}</span>
          </label>
        </fieldset>
        <fieldset class="book-choice book-languages" disabled={making}>
          <legend>{t('book.language')}</legend>
          {LANGUAGES.map(([id, name]) => (
            <label key={id} class={lang === id ? 'book-option active' : 'book-option'} lang={id}>
              <input type="radio" name="book-lang" value={id} checked={lang === id} onChange={() => setLang(id)} />
              <span>{name}</span>
            </label>
          ))}
        </fieldset>

        {phase.kind === 'making' && (
          <div class="book-status" role="status">
            <div>{t('book.making')}</div>
            <div
              class="book-progress"
              role="progressbar"
              aria-label={t('book.pages_done')}
              aria-valuenow={phase.pagesDone}
              aria-valuetext={`${t('book.pages_done')} ${phase.pagesDone}`}
              data-pages={phase.pagesDone}
            >
              <div class="book-progress-bar" />
              <span class="book-progress-count">{`${t('book.pages_done')} ${phase.pagesDone}`}</span>
            </div>
          </div>
        )}
        {phase.kind === 'done' && (
          <Outcome outcome={phase.outcome} locale={locale} canOpen={maker.openSaved !== undefined} onOpen={openSaved} />
        )}
        {openFailed && <p class="book-outcome book-failed" role="alert">{t('book.open_failed')}</p>}
        {!complete && <p class="book-outcome book-arriving" role="status">{t('book.arriving')}</p>}
        {complete && months.length === 0 && <p class="book-outcome book-empty">{t('book.empty_period')}</p>}

        <div class="sheet-actions book-actions">
          {making ? (
            <button type="button" class="book-cancel btn-secondary" onClick={cancel}>{t('book.cancel')}</button>
          ) : (
            <button type="button" class="book-close btn-secondary" onClick={onClose}>{t('book.close')}</button>
          )}
          <button type="button" class="book-make btn-primary" disabled={making || months.length === 0 || !complete} onClick={make}>
            {t('book.make')}
          </button>
        </div>
      </div>
    </div>
  );
}

interface OutcomeProps {
  outcome: BookOutcome;
  locale: Locale;
  canOpen: boolean;
  onOpen: (path: string) => void;
}

function Outcome({ outcome, locale, canOpen, onOpen }: OutcomeProps) {
  const t = (key: MessageKey) => translate(locale, key);
  switch (outcome.kind) {
    case 'saved':
      return (
        <div class="book-outcome book-saved" role="status">
          <span>{t('book.saved')} </span>
          <bdi class="book-path">{outcome.path}</bdi>
          {canOpen && (
            <button type="button" class="book-open-saved btn-secondary" onClick={() => onOpen(outcome.path)}>{t('book.open_saved')}</button>
          )}
        </div>
      );
    case 'printed':
      return <p class="book-outcome book-printed" role="status">{t('book.printed')}</p>;
    case 'cancelled':
      return <p class="book-outcome book-cancelled" role="status">{t('book.cancelled')}</p>;
    case 'failed':
      return <p class="book-outcome book-failed" role="alert">{`${t('book.failed')} ${outcome.message}`}</p>;
  }
}
