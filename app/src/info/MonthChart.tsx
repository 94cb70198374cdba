import { max } from 'd3-array';
import { scaleBand, scaleLinear } from 'd3-scale';
import { useRef } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { formatCount, formatMonth } from './format';
import type { MonthCount } from './insights';
import { useWidth } from './useWidth';

/** The width drawn at before the chart's place has been measured. */
const DEFAULT_WIDTH = 640;
const HEIGHT = 190;
const LEFT = 44;
const BOTTOM = 22;
const TOP = 8;

interface Props {
  months: MonthCount[];
  locale: Locale;
  onJump: (month: string) => void;
}

/** Messages per month as bars, with a table of the same figures for screen readers. A bar of a month with messages jumps there. */
export function MonthChart({ months, locale, onJump }: Props) {
  const figure = useRef<HTMLElement>(null);
  const WIDTH = useWidth(figure, DEFAULT_WIDTH);
  const title = translate(locale, 'info.per_month');
  const x = scaleBand<string>().domain(months.map((m) => m.month)).range([LEFT, WIDTH - 4]).paddingInner(months.length > 60 ? 0.1 : 0.2);
  const y = scaleLinear().domain([0, Math.max(1, max(months, (m) => m.count) ?? 0)]).nice().range([HEIGHT - BOTTOM, TOP]);
  const ticks = y.ticks(4).filter(Number.isInteger);
  // A year label under each January, and under the first bar.
  const yearMarks = months.filter((m, i) => i === 0 || m.month.endsWith('-01'));
  // About 40 pixels per year label.
  const everyYears = Math.max(1, Math.ceil((yearMarks.length * 40) / (WIDTH - LEFT)));
  return (
    <figure class="info-chart" ref={figure}>
      <figcaption class="info-section-title" id="info-months-title">{title}</figcaption>
      <svg class="info-months" width={WIDTH} height={HEIGHT} viewBox={`0 0 ${WIDTH} ${HEIGHT}`} role="img" aria-labelledby="info-months-title">
        {ticks.map((tick) => (
          <g key={tick} class="info-tick">
            <line x1={LEFT} x2={WIDTH - 4} y1={y(tick)} y2={y(tick)} />
            <text x={LEFT - 6} y={y(tick)} dy="0.32em" text-anchor="end">{formatCount(tick, locale)}</text>
          </g>
        ))}
        {months.map((m) => {
          const left = x(m.month) ?? 0;
          const top = y(m.count);
          return (
            <g
              key={m.month}
              class="info-month"
              data-month={m.month}
              data-count={m.count}
              onClick={m.count > 0 ? () => onJump(m.month) : undefined}
            >
              <rect class="info-bar-hit" x={left} y={TOP} width={x.bandwidth()} height={HEIGHT - BOTTOM - TOP} />
              <rect class="info-bar" x={left} y={top} width={x.bandwidth()} height={HEIGHT - BOTTOM - top} />
              <title>{`${formatMonth(m.month, locale)}: ${formatCount(m.count, locale)}`}</title>
            </g>
          );
        })}
        {yearMarks.filter((_, i) => i % everyYears === 0).map((m) => (
          <text key={m.month} class="info-axis" x={x(m.month) ?? 0} y={HEIGHT - 6}>{m.month.slice(0, 4)}</text>
        ))}
      </svg>
      <table class="info-sr-only">
        <caption>{title}</caption>
        <thead><tr><th scope="col">{translate(locale, 'info.month')}</th><th scope="col">{translate(locale, 'info.messages')}</th></tr></thead>
        <tbody>
          {months.map((m) => (
            <tr key={m.month}><th scope="row">{formatMonth(m.month, locale)}</th><td>{formatCount(m.count, locale)}</td></tr>
          ))}
        </tbody>
      </table>
    </figure>
  );
}
