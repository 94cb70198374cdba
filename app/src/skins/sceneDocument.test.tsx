import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { SceneFrame } from './SceneFrame';
import { sceneDocument } from './sceneDocument';
import { testPalette, testTheme } from './testThemes';

const scene = { html: '<div class="moon"></div>', css: '.moon{color:var(--wa-bg)}' };
const theme = testTheme('stars', [
  testPalette('dawn', 'light', { 'wa-bg': '#fafafa', text: '#111111' }, 0.2),
  testPalette('dusk', 'dark', { 'wa-bg': '#0a0a0a' }, 0),
], { scene, metrics: { 'bubble-in-radius': 12 } });

describe('sceneDocument', () => {
  it('is the fixed head, the palette on :root, then the scene texts verbatim', () => {
    expect(sceneDocument(theme, 'dawn')).toBe(
      '<!doctype html><meta charset="utf-8">'
      + '<meta http-equiv="Content-Security-Policy" content="default-src \'none\'; style-src \'unsafe-inline\'; img-src data:; font-src data:">'
      + '<style>:root{color-scheme:light;--wa-bg:#fafafa;--text:#111111;--doodle-opacity:0.2;--bubble-in-radius:12px;}</style>'
      + '<style>.moon{color:var(--wa-bg)}</style>'
      + '<body><div class="moon"></div></body>',
    );
  });

  it('gives the scene the dark colour scheme of a dark palette', () => {
    expect(sceneDocument(theme, 'dusk')).toContain('<style>:root{color-scheme:dark;--wa-bg:#0a0a0a;');
  });

  it('has an empty :root rule for a palette the theme lacks', () => {
    expect(sceneDocument(theme, 'gone')).toContain('<style>:root{}</style>');
  });

  it('is none without a scene', () => {
    expect(sceneDocument({ ...theme, scene: null }, 'dawn')).toBeUndefined();
  });
});

describe('SceneFrame', () => {
  it('draws nothing for a theme without a scene', () => {
    const { container } = render(<SceneFrame theme={{ ...theme, scene: null }} paletteId="dawn" />);
    expect(container.innerHTML).toBe('');
  });

  it('is a locked-down, hidden, unfocusable frame holding the scene document', () => {
    const { container } = render(<SceneFrame theme={theme} paletteId="dawn" />);
    const frame = container.querySelector('iframe')!;
    expect(frame.className).toBe('theme-scene');
    expect(frame.getAttribute('srcdoc')).toBe(sceneDocument(theme, 'dawn'));
    expect(frame.hasAttribute('sandbox')).toBe(true);
    expect(frame.getAttribute('sandbox')).toBe('');
    expect(frame.getAttribute('referrerpolicy')).toBe('no-referrer');
    expect(frame.getAttribute('aria-hidden')).toBe('true');
    expect(frame.getAttribute('tabindex')).toBe('-1');
    expect(frame.style.colorScheme).toBe('light');
  });

  it('is a new frame when the palette changes', () => {
    const { container, rerender } = render(<SceneFrame theme={theme} paletteId="dawn" />);
    const first = container.querySelector('iframe');
    rerender(<SceneFrame theme={theme} paletteId="dusk" />);
    const second = container.querySelector('iframe')!;
    expect(second).not.toBe(first);
    expect(second.getAttribute('srcdoc')).toContain('--wa-bg:#0a0a0a;--doodle-opacity:0;');
    expect(second.style.colorScheme).toBe('dark');
    rerender(<SceneFrame theme={theme} paletteId="dusk" />);
    expect(container.querySelector('iframe')).toBe(second);
  });
});
