// Audio times as "m:ss": minutes unpadded, seconds padded to two digits.

export function formatDuration(seconds: number): string {
  const total = Number.isFinite(seconds) && seconds > 0 ? seconds : 0;
  const minutes = Math.floor(total / 60);
  const rest = Math.floor(total - minutes * 60);
  return `${minutes}:${String(rest).padStart(2, '0')}`;
}

/** Width of the progress fill, in percent. */
export function progressPercent(current: number, duration: number): number {
  return duration > 0 && Number.isFinite(duration) ? (current / duration) * 100 : 0;
}
