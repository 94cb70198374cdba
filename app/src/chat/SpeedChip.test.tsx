import { fireEvent, render } from '@testing-library/preact';
import { createRef } from 'preact';
import { describe, expect, it } from 'vitest';
import { nextRate, rateText, SpeedChip } from './SpeedChip';

describe('speed steps', () => {
  it('cycles 1 → 1.5 → 2 → 1', () => {
    expect([nextRate(1), nextRate(1.5), nextRate(2)]).toEqual([1.5, 2, 1]);
  });

  it.each([
    [1, 'es', '1×'],
    [1.5, 'es', '1,5×'],
    [1.5, 'en', '1.5×'],
    [2, 'en', '2×'],
  ] as const)('%s in %s reads %s', (rate, locale, text) => {
    expect(rateText(rate, locale)).toBe(text);
  });
});

describe('SpeedChip', () => {
  function setup(locale: 'es' | 'en') {
    const first = createRef<HTMLAudioElement>();
    const second = createRef<HTMLAudioElement>();
    const view = render(
      <div>
        <audio ref={first} />
        <SpeedChip audio={first} locale={locale} />
        <audio ref={second} />
        <SpeedChip audio={second} locale={locale} />
      </div>,
    );
    const chips = view.container.querySelectorAll<HTMLButtonElement>('.audio-speed');
    return { first: first.current!, second: second.current!, chips };
  }

  it('sets the rate of its own audio only, and keeps it as the default for a later source', () => {
    const { first, second, chips } = setup('es');
    fireEvent.click(chips[0]);
    expect([first.playbackRate, first.defaultPlaybackRate]).toEqual([1.5, 1.5]);
    expect(second.playbackRate).toBe(1);
    fireEvent.click(chips[0]);
    expect(first.playbackRate).toBe(2);
    fireEvent.click(chips[0]);
    expect(first.playbackRate).toBe(1);
    expect(second.playbackRate).toBe(1);
  });

  it('shows the speed and is labelled from the catalogue in the chosen language', () => {
    const es = setup('es');
    fireEvent.click(es.chips[1]);
    expect(es.chips[1].textContent).toBe('1,5×');
    expect(es.chips[1].getAttribute('aria-label')).toBe('Velocidad de reproducción: 1,5×');
    const en = setup('en');
    expect(en.chips[0].getAttribute('aria-label')).toBe('Playback speed: 1×');
  });
});
