import type { Locale } from '../records';

interface Props {
  locale: Locale;
  onChange: (locale: Locale) => void;
}

// The language names stay in their own language whatever the current locale is.
const CHOICES: ReadonlyArray<{ locale: Locale; label: string }> = [
  { locale: 'es', label: 'Español' },
  { locale: 'en', label: 'English' },
];

export function LocaleSwitch({ locale, onChange }: Props) {
  return (
    <div class="locale-switch">
      {CHOICES.map((choice) => (
        <button
          key={choice.locale}
          type="button"
          class={choice.locale === locale ? 'active' : undefined}
          aria-pressed={choice.locale === locale ? 'true' : 'false'}
          onClick={() => onChange(choice.locale)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}
