import { useState } from 'preact/hooks';
import type { Locale } from '../records';
import { translate, type MessageKey } from '../i18n/catalogue';
import { copyText, exportFileName, saveCsv } from './exportFile';
import { formatCount, formatDay, formatReplyTime, formatShare } from './format';
import { HourHeatmap } from './HourHeatmap';
import type { Insights } from './insights';
import { insightsCsv, insightsText } from './insightsExport';
import { MonthChart } from './MonthChart';
import type { InsightsState } from './useInsights';

interface Props {
  state: InsightsState;
  title: string;
  locale: Locale;
  onJumpToMonth: (month: string) => void;
}

export function InsightsTab({ state, title, locale, onJumpToMonth }: Props) {
  const { insights, path } = state;
  const t = (key: MessageKey) => translate(locale, key);
  if (!insights) return <p class="info-empty info-computing" role="status">{t('info.computing')}</p>;
  if (insights.messages === 0) return <p class="info-empty">{t('info.empty.insights')}</p>;
  return (
    <div class="info-insights" data-computed-by={path ?? undefined}>
      <Totals insights={insights} locale={locale} />
      <Senders insights={insights} locale={locale} />
      <MonthChart months={insights.months} locale={locale} onJump={onJumpToMonth} />
      <HourHeatmap hours={insights.hours} locale={locale} />
      <div class="info-tops">
        <TopList title={t('info.top_emoji')} className="info-emoji" attribute="data-emoji" items={insights.emoji} locale={locale} />
        <TopList title={t('info.top_words')} className="info-word" attribute="data-word" items={insights.words} locale={locale} />
      </div>
      <ExportActions insights={insights} title={title} locale={locale} />
    </div>
  );
}

function Totals({ insights, locale }: { insights: Insights; locale: Locale }) {
  const t = (key: MessageKey) => translate(locale, key);
  const day = (value: string | null) => (value === null ? '—' : formatDay(value, locale));
  const streak = insights.longestStreak;
  const figures: Array<[string, MessageKey, string, string?]> = [
    ['messages', 'info.messages', formatCount(insights.messages, locale)],
    ['media', 'info.media_items', formatCount(insights.media, locale)],
    ['days', 'info.days', formatCount(insights.days, locale)],
    ['first', 'info.first_day', day(insights.firstDay)],
    ['last', 'info.last_day', day(insights.lastDay)],
    ['streak', 'info.streak', `${formatCount(streak.days, locale)} ${t('info.streak_days')}`,
      streak.days > 1 ? `${day(streak.from)} – ${day(streak.to)}` : undefined],
  ];
  return (
    <section class="info-section" aria-labelledby="info-totals-title">
      <h3 class="info-section-title" id="info-totals-title">{t('info.totals')}</h3>
      <dl class="info-totals">
        {figures.map(([id, key, value, detail]) => (
          <div class="info-total" data-total={id} key={id}>
            <dt>{t(key)}</dt>
            <dd>{value}{detail && <span class="info-total-detail">{detail}</span>}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

function Senders({ insights, locale }: { insights: Insights; locale: Locale }) {
  const t = (key: MessageKey) => translate(locale, key);
  return (
    <section class="info-section" aria-labelledby="info-people-title">
      <h3 class="info-section-title" id="info-people-title">{t('info.people')}</h3>
      <div class="info-table-wrap">
        <table class="info-senders">
          <thead>
            <tr>
              <th scope="col">{t('info.person')}</th>
              <th scope="col">{t('info.messages')}</th>
              <th scope="col">{t('info.share')}</th>
              <th scope="col">{t('info.words')}</th>
              <th scope="col">{t('info.media_sent')}</th>
              <th scope="col">{t('info.reply_time')}</th>
            </tr>
          </thead>
          <tbody>
            {insights.senders.map((s) => (
              <tr class="info-sender" data-sender={s.name} data-count={s.messages} key={s.name}>
                <th scope="row"><bdi>{s.name}</bdi></th>
                <td>{formatCount(s.messages, locale)}</td>
                <td>
                  <span class="info-share-bar" aria-hidden="true"><span style={{ width: `${s.share * 100}%` }} /></span>
                  {formatShare(s.share, locale)}
                </td>
                <td>{formatCount(s.words, locale)}</td>
                <td>{formatCount(s.media, locale)}</td>
                <td>{s.medianReplySeconds === null ? '—' : formatReplyTime(s.medianReplySeconds, locale)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}

interface TopListProps {
  title: string;
  className: string;
  attribute: 'data-emoji' | 'data-word';
  items: Insights['emoji'];
  locale: Locale;
}

function TopList({ title, className, attribute, items, locale }: TopListProps) {
  if (items.length === 0) return null;
  return (
    <section class="info-section info-top">
      <h3 class="info-section-title">{title}</h3>
      <ol class="info-top-list">
        {items.map((item) => (
          <li class={className} {...{ [attribute]: item.key }} data-count={item.count} key={item.key}>
            <span class="info-top-key"><bdi>{item.key}</bdi></span>
            <span class="info-top-count">{formatCount(item.count, locale)}</span>
          </li>
        ))}
      </ol>
    </section>
  );
}

type ExportStatus = 'copied' | 'saved' | 'failed' | null;

function ExportActions({ insights, title, locale }: { insights: Insights; title: string; locale: Locale }) {
  const [status, setStatus] = useState<ExportStatus>(null);
  const t = (key: MessageKey) => translate(locale, key);
  const copy = () => {
    copyText(insightsText(insights, title, locale)).then(() => setStatus('copied'), () => setStatus('failed'));
  };
  const save = () => {
    saveCsv(exportFileName(title), insightsCsv(insights)).then((saved) => setStatus(saved ? 'saved' : null), () => setStatus('failed'));
  };
  const statusKey: Record<Exclude<ExportStatus, null>, MessageKey> = { copied: 'info.copied', saved: 'info.saved', failed: 'info.export_failed' };
  return (
    <div class="info-export">
      <button type="button" class="btn-secondary info-copy" onClick={copy}>{t('info.copy')}</button>
      <button type="button" class="btn-primary info-save" onClick={save}>{t('info.save_csv')}</button>
      <span class="info-export-status" role="status" data-status={status ?? undefined}>{status ? t(statusKey[status]) : ''}</span>
    </div>
  );
}
