// The fixed vocabulary a skin may set: the host's validator, this code and the stylesheet share it.

export const COLOR_KEYS = [
  'wa-green',
  'wa-green-dark',
  'wa-bg',
  'wa-in',
  'wa-out',
  'wa-meta',
  'wa-link',
  'wa-system-bg',
  'text',
  'date-bg',
  'date-text',
  'header-bg',
  'doodle-color',
  'bubble-border',
  'chip-bg',
] as const;

export const METRIC_KEYS = ['bubble-border-width', 'bubble-blur', 'bubble-in-radius'] as const;

export type ColorKey = (typeof COLOR_KEYS)[number];
export type MetricKey = (typeof METRIC_KEYS)[number];

/** Every custom property a skin controls; applying a skin first clears all of them. */
export const MANAGED_PROPERTIES: readonly string[] = [
  ...COLOR_KEYS.map((key) => `--${key}`),
  ...METRIC_KEYS.map((key) => `--${key}`),
  '--doodle-opacity',
];

export const DEFAULT_SKIN_ID = 'classic';
