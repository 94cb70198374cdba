// The insights as plain text, for pasting into a message, and as CSV, for a spreadsheet.
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import type { Insights } from './insights';
import { formatCount, formatDay, formatReplyTime, formatShare } from './format';

/** The figures as a few readable lines in the interface language. */
export function insightsText(insights: Insights, title: string, locale: Locale): string {
  const t = (key: Parameters<typeof translate>[1]) => translate(locale, key);
  const n = (value: number) => formatCount(value, locale);
  const day = (value: string | null) => (value === null ? '—' : formatDay(value, locale));
  const streak = insights.longestStreak;
  const lines = [
    `${title} — ${t('info.tab.insights')}`,
    `${t('info.messages')}: ${n(insights.messages)}`,
    `${t('info.media_items')}: ${n(insights.media)}`,
    `${t('info.days')}: ${n(insights.days)}`,
    `${t('info.first_day')}: ${day(insights.firstDay)}`,
    `${t('info.last_day')}: ${day(insights.lastDay)}`,
    `${t('info.streak')}: ${n(streak.days)} ${t('info.streak_days')}` +
      (streak.from !== null && streak.days > 1 ? ` (${day(streak.from)} – ${day(streak.to)})` : ''),
  ];
  if (insights.senders.length > 0) {
    lines.push('', t('info.people'));
    for (const s of insights.senders) {
      const reply = s.medianReplySeconds === null ? '' : `, ${t('info.reply_time').toLowerCase()} ${formatReplyTime(s.medianReplySeconds, locale)}`;
      lines.push(`${s.name}: ${n(s.messages)} (${formatShare(s.share, locale)}), ${t('info.words').toLowerCase()} ${n(s.words)}, ` +
        `${t('info.media_sent').toLowerCase()} ${n(s.media)}${reply}`);
    }
  }
  if (insights.emoji.length > 0) lines.push('', `${t('info.top_emoji')}: ${insights.emoji.map((e) => `${e.key} ${n(e.count)}`).join(' · ')}`);
  if (insights.words.length > 0) lines.push('', `${t('info.top_words')}: ${insights.words.map((w) => `${w.key} ${n(w.count)}`).join(' · ')}`);
  return `${lines.join('\n')}\n`;
}

/** A cell as RFC 4180 wants it; a text a spreadsheet would take for a formula is kept as text. */
function cell(value: string | number): string {
  if (typeof value === 'number') return String(value);
  const text = /^[=+\-@\t\r]/.test(value) ? `'${value}` : value;
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

/** Every figure as one row "section,key,metric,value", numbers and dates in machine form. */
export function insightsCsv(insights: Insights): string {
  const rows: Array<Array<string | number>> = [['section', 'key', 'metric', 'value']];
  const total = (metric: string, value: string | number | null) => rows.push(['total', '', metric, value ?? '']);
  total('messages', insights.messages);
  total('media', insights.media);
  total('days', insights.days);
  total('first_day', insights.firstDay);
  total('last_day', insights.lastDay);
  total('longest_streak_days', insights.longestStreak.days);
  total('longest_streak_from', insights.longestStreak.from);
  total('longest_streak_to', insights.longestStreak.to);
  for (const s of insights.senders) {
    rows.push(['sender', s.name, 'messages', s.messages], ['sender', s.name, 'share', Number(s.share.toFixed(4))],
      ['sender', s.name, 'words', s.words], ['sender', s.name, 'media', s.media],
      ['sender', s.name, 'median_reply_seconds', s.medianReplySeconds ?? '']);
  }
  for (const m of insights.months) rows.push(['month', m.month, 'messages', m.count]);
  insights.hours.forEach((count, i) => {
    rows.push(['weekday_hour', `${Math.floor(i / 24)}-${String(i % 24).padStart(2, '0')}`, 'messages', count]);
  });
  for (const e of insights.emoji) rows.push(['emoji', e.key, 'count', e.count]);
  for (const w of insights.words) rows.push(['word', w.key, 'count', w.count]);
  return `${rows.map((row) => row.map(cell).join(',')).join('\r\n')}\r\n`;
}
