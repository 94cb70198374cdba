import type { RefObject } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { containerLength } from './containerLength';
import { formatDuration, progressPercent, UNKNOWN_LENGTH, usableLength } from './duration';
import { servedByHost } from '../library/mediaResolver';
import { fetchBlob, heldInPage, knownUnplayable, playsDirectly } from './mediaSource';
import { SpeedChip } from './SpeedChip';
import { UnplayableMedia } from './UnplayableMedia';
import { useNearView } from './useNearView';
import { whenVisible } from './whenVisible';

interface Props {
  src: string;
  fileName: string;
  locale: Locale;
}

/**
 * A compact voice-note player around a hidden audio element. Its controls are made once it comes
 * near the visible part of the chat; until then the player is its empty box.
 */
export function AudioPlayer({ src, fileName, locale }: Props) {
  const rootRef = useRef<HTMLDivElement>(null);
  const near = useNearView(rootRef);
  return (
    <div class="audio" ref={rootRef}>
      {near && <AudioControls key={src} src={src} fileName={fileName} locale={locale} rootRef={rootRef} />}
    </div>
  );
}

/**
 * The player's controls. Sources the web view cannot play directly are fetched into an object URL
 * when the player first comes into view, so the note's length shows without a press; object URLs
 * the page already holds are read then too. The length is the one the file's container states
 * when it states one (the engine's figure for Ogg from a blob is unreliable), else the engine's,
 * which may change while the note loads or plays.
 */
function AudioControls({ src, fileName, locale, rootRef }: Props & { rootRef: RefObject<HTMLDivElement | null> }) {
  const audioRef = useRef<HTMLAudioElement>(null);
  // A note the host's media server serves is read once too, for the length its container states (the engine
  // misreads some Ogg files), and played from those bytes: a player left open on the server would hold one of
  // the few connections the web view makes to it, and a chat shows many notes at once.
  const fromServer = servedByHost(src);
  const held = heldInPage(src) || fromServer;
  const [source, setSource] = useState<string | undefined>(held ? undefined : src);
  // undefined until the container has been read; null when it states no length or is not read.
  const [stated, setStated] = useState<number | null | undefined>(held ? undefined : null);
  const [reported, setReported] = useState<number | null>(null);
  const [playing, setPlaying] = useState(false);
  const [current, setCurrent] = useState(0);
  const [failed, setFailed] = useState(false);
  const loading = useRef<Promise<void> | null>(null);
  const playWhenLoaded = useRef(false);
  const objectUrl = useRef<string | null>(null);
  const alive = useRef(true);

  /**
   * Reads a file the page holds (or must fetch for the engine) once: one known to be unplayable is
   * refused before the engine sees it, the rest gets its source and its length from the container.
   */
  const load = () => {
    loading.current ??= fetchBlob(src).then(
      async (file) => {
        if (!alive.current) return;
        if (await knownUnplayable(file)) {
          if (alive.current) setFailed(true);
          return;
        }
        const url = playsDirectly(src) && !fromServer ? src : (objectUrl.current = URL.createObjectURL(file));
        setSource(url);
        const seconds = await containerLength(file).catch(() => null);
        if (alive.current) setStated(seconds);
      },
      () => {
        if (alive.current) setFailed(true);
      },
    );
    return loading.current;
  };

  useEffect(() => {
    const cancel = held && rootRef.current ? whenVisible(rootRef.current, () => void load()) : () => {};
    return () => {
      alive.current = false;
      cancel();
      if (objectUrl.current) URL.revokeObjectURL(objectUrl.current);
    };
  }, []);

  // A press that came before the source plays as soon as the element has it.
  useEffect(() => {
    if (source === undefined || !playWhenLoaded.current) return;
    playWhenLoaded.current = false;
    audioRef.current?.play().catch(() => {});
  }, [source]);

  if (failed) return <UnplayableMedia url={src} fileName={fileName} locale={locale} />;

  const toggle = () => {
    const audio = audioRef.current;
    if (!audio) return;
    if (!audio.paused) {
      audio.pause();
      return;
    }
    // Play within the press itself when the source is there, so the engine sees a user gesture.
    if (source !== undefined) {
      audio.play().catch(() => {});
      return;
    }
    playWhenLoaded.current = true;
    void load();
  };

  const length = stated === undefined ? null : stated ?? usableLength(reported);
  const reached = length === null ? current : Math.min(current, length);
  const label = translate(locale, playing ? 'audio.pause' : 'audio.play');
  let time = UNKNOWN_LENGTH;
  if (playing || current !== 0) time = formatDuration(reached);
  else if (length !== null) time = formatDuration(length);
  const report = (e: Event) => setReported((e.currentTarget as HTMLAudioElement).duration);
  const metadata = (e: Event) => {
    // GStreamer opens an image under an audio name as a picture and reports it loaded; a file
    // without a sound track has nothing to play. Engines that do not list tracks skip this.
    const tracks = (e.currentTarget as { audioTracks?: { length: number } }).audioTracks;
    if (tracks?.length === 0) setFailed(true);
    else report(e);
  };
  // An ended note counts as played to its end even where the engine stopped short of the stated length.
  const ended = (e: Event) => {
    setPlaying(false);
    setCurrent(Math.max((e.currentTarget as HTMLAudioElement).currentTime, length ?? 0));
  };
  return (
    <>
      <button type="button" class="audio-btn" aria-label={label} onClick={toggle}>
        {playing ? '❚❚' : '▶'}
      </button>
      <div class="audio-body">
        <div class="audio-bar">
          <div class="audio-fill" style={{ width: `${progressPercent(current, length ?? 0)}%` }} />
        </div>
        <div class="audio-time">{time}</div>
      </div>
      <SpeedChip audio={audioRef} locale={locale} />
      <audio
        ref={audioRef}
        src={source}
        preload="metadata"
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onEnded={ended}
        onTimeUpdate={(e) => setCurrent(e.currentTarget.currentTime)}
        onLoadedMetadata={metadata}
        onDurationChange={report}
        onError={() => setFailed(true)}
      />
    </>
  );
}
