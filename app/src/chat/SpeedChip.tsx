import type { RefObject } from 'preact';
import { useState } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';

/** The speeds a voice note cycles through, starting at normal speed. */
export const PLAYBACK_RATES = [1, 1.5, 2] as const;
export type PlaybackRate = (typeof PLAYBACK_RATES)[number];

export function nextRate(rate: PlaybackRate): PlaybackRate {
  return PLAYBACK_RATES[(PLAYBACK_RATES.indexOf(rate) + 1) % PLAYBACK_RATES.length];
}

/** "1×", "1,5×" in Spanish, "1.5×" in English. */
export function rateText(rate: PlaybackRate, locale: Locale): string {
  const number = String(rate);
  return `${locale === 'en' ? number : number.replace('.', ',')}×`;
}

interface Props {
  audio: RefObject<HTMLAudioElement | null>;
  locale: Locale;
}

/** The speed of one audio player: each press takes the next speed, for this player only. */
export function SpeedChip({ audio, locale }: Props) {
  const [rate, setRate] = useState<PlaybackRate>(1);
  const press = () => {
    const next = nextRate(rate);
    const el = audio.current;
    if (el) {
      // Loading a source resets the rate to the default one, so set both.
      el.defaultPlaybackRate = next;
      el.playbackRate = next;
    }
    setRate(next);
  };
  const text = rateText(rate, locale);
  return (
    <button type="button" class="audio-speed" aria-label={`${translate(locale, 'audio.speed')}: ${text}`} onClick={press}>
      {text}
    </button>
  );
}
