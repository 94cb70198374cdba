import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { shortMonthName, type YearEntry } from './dates';

interface Props {
  index: YearEntry[];
  locale: Locale;
  onJump: (day: string) => void;
  onClose: () => void;
}

export function DateSheet({ index, locale, onJump, onClose }: Props) {
  return (
    <div class="sheet-overlay" onClick={onClose}>
      <div class="sheet datenav" onClick={(e) => e.stopPropagation()}>
        <h3>{translate(locale, 'datenav.title')}</h3>
        <div class="datenav-scroll">
          {index.map(({ year, months }) => (
            <div class="datenav-year" key={year}>
              <div class="datenav-ylabel">{year}</div>
              <div class="datenav-months">
                {months.map(({ month, firstDay }) => (
                  <button
                    type="button"
                    class="datenav-month"
                    key={month}
                    onClick={() => {
                      onJump(firstDay);
                      onClose();
                    }}
                  >
                    {shortMonthName(month, locale)}
                  </button>
                ))}
              </div>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
