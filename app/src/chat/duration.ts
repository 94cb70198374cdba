// Audio times as "m:ss": minutes unpadded, seconds padded to two digits.

/** Shown in place of a length that is not known yet. */
export const UNKNOWN_LENGTH = '–:––';

export function formatDuration(seconds: number): string {
  const total = Number.isFinite(seconds) && seconds > 0 ? seconds : 0;
  const minutes = Math.floor(total / 60);
  const rest = Math.floor(total - minutes * 60);
  return `${minutes}:${String(rest).padStart(2, '0')}`;
}

/** Width of the progress fill, in percent, never past the full bar. */
export function progressPercent(current: number, duration: number): number {
  if (!(duration > 0 && Number.isFinite(duration) && current > 0)) return 0;
  return Math.min(100, (current / duration) * 100);
}

/** A length the engine reports, when it is a usable one. */
export function usableLength(seconds: number | null | undefined): number | null {
  return typeof seconds === 'number' && Number.isFinite(seconds) && seconds > 0 ? seconds : null;
}
