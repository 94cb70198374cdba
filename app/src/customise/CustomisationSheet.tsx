// The "⚙" sheet: name, subtitle, dedication flag, skin, palette and own participant.
import { useState } from 'preact/hooks';
import { translate } from '../i18n/catalogue';
import type { Locale, PaletteRecord, ViewerSettings } from '../records';
import type { SkinOption } from '../skins/catalogue';
import { CLASSIC_BACKGROUND_CREDIT, orderPalettes, paletteSwatch, skinHintKey, swatchClass } from './sheetOptions';

export interface CustomisationSheetProps {
  settings: ViewerSettings;
  defaultName: string;
  defaultSubtitle: string;
  dedicationText: string;
  locale: Locale;
  skin: string;
  themeOptions: readonly SkinOption[];
  paletteOptions: readonly PaletteRecord[];
  activePaletteId: string | undefined;
  participants: readonly string[];
  activeMeSender: string;
  onChange(change: ViewerSettings): void;
  onClose(): void;
}

function textOr(value: unknown, fallback: string): string {
  return typeof value === 'string' ? value : fallback;
}

function trimmedOrNone(text: string): string | undefined {
  const trimmed = text.trim();
  return trimmed === '' ? undefined : trimmed;
}

export function CustomisationSheet(props: CustomisationSheetProps) {
  const { settings, locale, onChange, onClose } = props;
  const t = (key: Parameters<typeof translate>[1]) => translate(locale, key);
  const [name, setName] = useState(() => textOr(settings.displayName, props.defaultName));
  const [subtitle, setSubtitle] = useState(() => textOr(settings.subtitle, props.defaultSubtitle));
  const [showDedication, setShowDedication] = useState(() =>
    typeof settings.showDedication === 'boolean' ? settings.showDedication : true);

  const save = () => {
    onChange({ displayName: trimmedOrNone(name), subtitle: trimmedOrNone(subtitle), showDedication });
    onClose();
  };

  return (
    <div class="sheet-overlay" onClick={onClose}>
      <div class="sheet customise" role="dialog" aria-modal="true" aria-labelledby="customise-title" onClick={(event) => event.stopPropagation()}>
        <h2 id="customise-title">{t('chat.settings')}</h2>
        <label class="field">
          <span>{t('settings.name')}</span>
          <input type="text" value={name} onInput={(event) => setName(event.currentTarget.value)} />
        </label>
        <label class="field">
          <span>{t('settings.subtitle')}</span>
          <input type="text" value={subtitle} onInput={(event) => setSubtitle(event.currentTarget.value)} />
        </label>
        {props.dedicationText !== '' && (
          <div class="field">
            <span>{t('settings.dedication_label')}</span>
            <div class="field-readonly">{props.dedicationText}</div>
            <label class="check">
              <input
                type="checkbox"
                checked={showDedication}
                onChange={(event) => setShowDedication(event.currentTarget.checked)}
              />
              {t('settings.show_dedication')}
            </label>
          </div>
        )}
        <div class="field">
          <span>{t('settings.appearance')}</span>
          <div class="skin-options">
            {props.themeOptions.map((option, index) => {
              const hintKey = skinHintKey(option.id);
              return (
                <button
                  key={`${index}:${option.id}`}
                  type="button"
                  class={option.id === props.skin ? 'skin-option active' : 'skin-option'}
                  onClick={() => onChange({ skin: option.id })}
                >
                  <span class={`skin-swatch ${swatchClass(option.id)}`} />
                  <span class="skin-label">{option.label}</span>
                  <span class="skin-hint">{hintKey ? t(hintKey) : option.hint}</span>
                  {option.id === 'classic' && (
                    <span class="skin-credit">{`${t('settings.classic_credit')} ${CLASSIC_BACKGROUND_CREDIT}`}</span>
                  )}
                </button>
              );
            })}
          </div>
        </div>
        {props.paletteOptions.length > 1 && (
          <div class="field">
            <span>{t('settings.outfit')}</span>
            <div class="palette-options">
              {orderPalettes(props.paletteOptions).map((palette) => (
                <button
                  key={palette.id}
                  type="button"
                  class={palette.id === props.activePaletteId ? 'palette-dot active' : 'palette-dot'}
                  style={{ background: paletteSwatch(palette) }}
                  title={palette.label}
                  aria-label={palette.label}
                  onClick={() => onChange({ palette: palette.id })}
                />
              ))}
            </div>
          </div>
        )}
        {props.participants.length > 1 && (
          <div class="field">
            <span>{t('settings.who_are_you')}</span>
            <div class="skin-options">
              {props.participants.map((participant, index) => (
                <button
                  key={`${index}:${participant}`}
                  type="button"
                  class={participant === props.activeMeSender ? 'skin-option active' : 'skin-option'}
                  onClick={() => onChange({ meSender: participant })}
                >
                  <span class="skin-label">{participant}</span>
                </button>
              ))}
            </div>
          </div>
        )}
        <div class="sheet-actions">
          <button type="button" class="btn-secondary" onClick={onClose}>{t('settings.cancel')}</button>
          <button type="button" class="btn-primary" onClick={save}>{t('settings.save')}</button>
        </div>
      </div>
    </div>
  );
}
