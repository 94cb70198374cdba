import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { avatarLetter } from './title';

interface Props {
  title: string;
  subtitle: string | null;
  locale: Locale;
  onBack?: () => void;
  onSearch: () => void;
  onDate: () => void;
  onInfo: () => void;
  onSettings: () => void;
}

export function ChatHeader({ title, subtitle, locale, onBack, onSearch, onDate, onInfo, onSettings }: Props) {
  const t = (key: Parameters<typeof translate>[1]) => translate(locale, key);
  return (
    <div class="chat-header">
      {onBack && <button type="button" class="hbtn back" aria-label={t('chat.back')} onClick={onBack}>←</button>}
      <div class="avatar">{avatarLetter(title)}</div>
      <div class="chat-title">
        <div class="name">{title}</div>
        {subtitle !== null && <div class="subtitle">{subtitle}</div>}
      </div>
      <div class="header-actions">
        <button type="button" class="hbtn" aria-label={t('chat.search')} onClick={onSearch}>🔍</button>
        <button type="button" class="hbtn" aria-label={t('chat.date')} onClick={onDate}>📅</button>
        <button type="button" class="hbtn info" aria-label={t('info.open')} onClick={onInfo}>ℹ️</button>
        <button type="button" class="hbtn" aria-label={t('chat.settings')} onClick={onSettings}>⚙</button>
      </div>
    </div>
  );
}
