import type { RefObject } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { formatDuration, progressPercent } from './duration';
import { fetchObjectUrl, playsDirectly } from './mediaSource';
import { SpeedChip } from './SpeedChip';
import { useNearView } from './useNearView';
import { whenVisible } from './whenVisible';

interface Props {
  src: string;
  locale: Locale;
}

/**
 * A compact voice-note player around a hidden audio element. Its controls are made once it comes
 * near the visible part of the chat; until then the player is its empty box.
 */
export function AudioPlayer({ src, locale }: Props) {
  const rootRef = useRef<HTMLDivElement>(null);
  const near = useNearView(rootRef);
  return (
    <div class="audio" ref={rootRef}>
      {near && <AudioControls src={src} locale={locale} rootRef={rootRef} />}
    </div>
  );
}

/**
 * The player's controls. Sources the web view cannot play directly are fetched into an object URL
 * when the player first comes into view, so the note's length shows without a press.
 */
function AudioControls({ src, locale, rootRef }: Props & { rootRef: RefObject<HTMLDivElement | null> }) {
  const audioRef = useRef<HTMLAudioElement>(null);
  const objectUrl = useRef<Promise<string> | null>(null);
  const direct = playsDirectly(src);
  const [source, setSource] = useState<string | undefined>(direct ? src : undefined);
  const [playing, setPlaying] = useState(false);
  const [current, setCurrent] = useState(0);
  const [duration, setDuration] = useState(0);

  /** Resolves once the audio element has a playable source. */
  const load = (): Promise<void> => {
    if (direct) return Promise.resolve();
    objectUrl.current ??= fetchObjectUrl(src);
    return objectUrl.current.then((url) => {
      // Set it on the element at once so a pending press can play without waiting for a render.
      if (audioRef.current && audioRef.current.getAttribute('src') !== url) audioRef.current.src = url;
      setSource(url);
    });
  };

  useEffect(() => {
    setSource(direct ? src : undefined);
    objectUrl.current = null;
    const cancel = direct || !rootRef.current
      ? () => {}
      : whenVisible(rootRef.current, () => void load().catch(() => {}));
    return () => {
      cancel();
      objectUrl.current?.then((url) => URL.revokeObjectURL(url), () => {});
      objectUrl.current = null;
    };
  }, [src]);

  const toggle = () => {
    const audio = audioRef.current;
    if (!audio) return;
    if (!audio.paused) {
      audio.pause();
      return;
    }
    // Play within the press itself when the source is there, so the engine sees a user gesture.
    if (audio.getAttribute('src')) {
      audio.play().catch(() => {});
      return;
    }
    load().then(() => audio.play()).catch(() => {});
  };

  const label = translate(locale, playing ? 'audio.pause' : 'audio.play');
  const shownTime = playing || current !== 0 ? current : duration;
  return (
    <>
      <button type="button" class="audio-btn" aria-label={label} onClick={toggle}>
        {playing ? '❚❚' : '▶'}
      </button>
      <div class="audio-body">
        <div class="audio-bar">
          <div class="audio-fill" style={{ width: `${progressPercent(current, duration)}%` }} />
        </div>
        <div class="audio-time">{formatDuration(shownTime)}</div>
      </div>
      <SpeedChip audio={audioRef} locale={locale} />
      <audio
        ref={audioRef}
        src={source}
        preload="metadata"
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onEnded={() => setPlaying(false)}
        onTimeUpdate={(e) => setCurrent(e.currentTarget.currentTime)}
        onLoadedMetadata={(e) => setDuration(e.currentTarget.duration)}
      />
    </>
  );
}
