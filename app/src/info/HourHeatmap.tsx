import { max } from 'd3-array';
import { scaleSqrt } from 'd3-scale';
import { useRef } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { formatCount, weekdayLongName, weekdayName } from './format';
import { useWidth } from './useWidth';

/** Largest cell side, in pixels; cells shrink to fit a narrow window. */
const MAX_CELL = 22;
const GAP = 2;
const LEFT = 44;
const TOP = 16;
const WEEKDAYS = [0, 1, 2, 3, 4, 5, 6];
const HOURS = Array.from({ length: 24 }, (_, h) => h);

interface Props {
  /** Index weekday × 24 + hour, weekday 0 being Monday. */
  hours: number[];
  locale: Locale;
}

/** Activity by weekday and hour as a 7 × 24 grid whose cells darken with the number of messages. */
export function HourHeatmap({ hours, locale }: Props) {
  const figure = useRef<HTMLElement>(null);
  const available = useWidth(figure, LEFT + 24 * (MAX_CELL + GAP));
  const CELL = Math.max(6, Math.min(MAX_CELL, Math.floor((available - LEFT) / 24) - GAP));
  const title = translate(locale, 'info.activity');
  const strength = scaleSqrt().domain([0, Math.max(1, max(hours) ?? 0)]).range([0, 1]);
  const width = LEFT + 24 * (CELL + GAP);
  const height = TOP + 7 * (CELL + GAP);
  return (
    <figure class="info-chart" ref={figure}>
      <figcaption class="info-section-title" id="info-hours-title">{title}</figcaption>
      <svg class="info-hours" width={width} height={height} viewBox={`0 0 ${width} ${height}`} role="img" aria-labelledby="info-hours-title">
        {[0, 6, 12, 18].map((hour) => (
          <text key={hour} class="info-axis" x={LEFT + hour * (CELL + GAP)} y={TOP - 5}>{hour}</text>
        ))}
        {WEEKDAYS.map((weekday) => (
          <g key={weekday}>
            <text class="info-axis" x={LEFT - 6} y={TOP + weekday * (CELL + GAP) + CELL / 2} dy="0.32em" text-anchor="end">
              {weekdayName(weekday, locale)}
            </text>
            {HOURS.map((hour) => {
              const count = hours[weekday * 24 + hour];
              return (
                <rect
                  key={hour}
                  class={count > 0 ? 'info-hour' : 'info-hour info-hour-empty'}
                  data-weekday={weekday}
                  data-hour={hour}
                  data-count={count}
                  x={LEFT + hour * (CELL + GAP)}
                  y={TOP + weekday * (CELL + GAP)}
                  width={CELL}
                  height={CELL}
                  rx={3}
                  style={count > 0 ? { fillOpacity: 0.15 + 0.85 * strength(count) } : undefined}
                >
                  <title>{`${weekdayLongName(weekday, locale)} ${hour}:00 · ${formatCount(count, locale)}`}</title>
                </rect>
              );
            })}
          </g>
        ))}
      </svg>
      <table class="info-sr-only">
        <caption>{title}</caption>
        <thead>
          <tr>
            <th scope="col">{translate(locale, 'info.weekday')}</th>
            {HOURS.map((hour) => <th scope="col" key={hour}>{hour}</th>)}
          </tr>
        </thead>
        <tbody>
          {WEEKDAYS.map((weekday) => (
            <tr key={weekday}>
              <th scope="row">{weekdayLongName(weekday, locale)}</th>
              {HOURS.map((hour) => <td key={hour}>{formatCount(hours[weekday * 24 + hour], locale)}</td>)}
            </tr>
          ))}
        </tbody>
      </table>
    </figure>
  );
}
