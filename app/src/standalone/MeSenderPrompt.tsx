// Asked once after an import: which of the export's senders is the reader, so their messages go on the right.
import { useEffect, useRef } from 'preact/hooks';
import { translate } from '../i18n/catalogue';
import type { Locale } from '../records';

interface Props {
  /** The export's senders, most active first. */
  senders: readonly string[];
  /** The sender the export's name points at, offered first. */
  suggested: string | undefined;
  locale: Locale;
  /** The chosen sender, or the empty text for none of them. */
  onAnswer: (meSender: string) => void;
}

export function MeSenderPrompt({ senders, suggested, locale, onAnswer }: Props) {
  const first = useRef<HTMLButtonElement>(null);
  useEffect(() => first.current?.focus(), []);
  const t = (k: Parameters<typeof translate>[1]) => translate(locale, k);
  const choices = suggested === undefined ? senders : [suggested, ...senders.filter((s) => s !== suggested)];
  return (
    <div class="sheet-overlay">
      <div class="sheet me-prompt" role="dialog" aria-modal="true" aria-labelledby="me-prompt-title">
        <h2 id="me-prompt-title">{t('settings.who_are_you')}</h2>
        <div class="me-prompt-options">
          {choices.map((sender, index) => (
            <button
              key={`${index}:${sender}`}
              ref={index === 0 ? first : undefined}
              type="button"
              class={sender === suggested ? 'skin-option active' : 'skin-option'}
              aria-pressed={sender === suggested}
              onClick={() => onAnswer(sender)}
            >
              <span class="skin-label">{sender}</span>
            </button>
          ))}
          <button type="button" class="skin-option none" onClick={() => onAnswer('')}>
            <span class="skin-label">{t('settings.none_of_them')}</span>
          </button>
        </div>
      </div>
    </div>
  );
}
