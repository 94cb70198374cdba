import { act, render } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { GLOBAL_SETTINGS_KEY } from './globalSettingsStore';
import { useGlobalSettings, useViewerSettings, type GlobalSettingsState, type ViewerSettingsState } from './useSettings';
import { VIEWER_SETTINGS_KEY } from './viewerSettingsStore';

afterEach(() => localStorage.clear());

describe('useViewerSettings', () => {
  it('shows the active memory record, re-renders after changes and writes them through', () => {
    localStorage.setItem(VIEWER_SETTINGS_KEY, JSON.stringify({ a1: { skin: 'kivorachat' }, b2: { palette: 'arena' } }));
    let state!: ViewerSettingsState;
    const seen: string[] = [];
    function Probe({ id }: { id: string | undefined }) {
      state = useViewerSettings(id);
      seen.push(JSON.stringify(state.settings));
      return null;
    }
    const { rerender } = render(<Probe id="a1" />);
    expect(state.settings).toEqual({ skin: 'kivorachat' });
    act(() => state.update({ palette: 'noche' }));
    expect(seen.at(-1)).toBe('{"skin":"kivorachat","palette":"noche"}');
    rerender(<Probe id={undefined} />);
    expect(state.settings).toEqual({});
    act(() => state.remove('b2'));
    expect(JSON.parse(localStorage.getItem(VIEWER_SETTINGS_KEY)!)).toEqual({ a1: { skin: 'kivorachat', palette: 'noche' } });
  });
});

describe('useGlobalSettings', () => {
  it('reads the stored record once and re-renders after each change', () => {
    localStorage.setItem(GLOBAL_SETTINGS_KEY, JSON.stringify({ skin: 5, displayName: 'Ana' }));
    let state!: GlobalSettingsState;
    function Probe() {
      state = useGlobalSettings();
      return <p>{state.settings.displayName ?? '-'}</p>;
    }
    const { container } = render(<Probe />);
    expect(state.settings).toEqual({ displayName: 'Ana' });
    act(() => state.update({ displayName: undefined, skin: 'classic' }));
    expect(container.textContent).toBe('-');
    expect(JSON.parse(localStorage.getItem(GLOBAL_SETTINGS_KEY)!)).toEqual({ skin: 'classic' });
  });
});
