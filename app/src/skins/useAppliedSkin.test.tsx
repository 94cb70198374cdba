import { render } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import type { ThemeDescriptor } from '../records';
import { useAppliedSkin } from './applySkin';
import { findSkin } from './catalogue';

function Root({ skinId, skin, paletteId }: { skinId: string; skin: ThemeDescriptor | undefined; paletteId: string | undefined }) {
  useAppliedSkin(skinId, skin, paletteId);
  return null;
}

describe('useAppliedSkin', () => {
  const root = document.documentElement;
  afterEach(() => {
    root.removeAttribute('style');
    root.removeAttribute('data-skin');
  });

  it('marks the root with the skin id and applies the palette, again on every change', () => {
    const kivora = findSkin('kivorachat', []);
    const { rerender } = render(<Root skinId="kivorachat" skin={kivora} paletteId="noche" />);
    expect(root.getAttribute('data-skin')).toBe('kivorachat');
    expect(root.style.getPropertyValue('--wa-bg')).toBe('#1c2438');
    rerender(<Root skinId="kivorachat" skin={kivora} paletteId="salvia" />);
    expect(root.style.getPropertyValue('--wa-bg')).toBe('#f2f4ee');
    rerender(<Root skinId="classic" skin={findSkin('classic', [])} paletteId="menta" />);
    expect(root.getAttribute('data-skin')).toBe('classic');
    expect(root.style.getPropertyValue('--wa-out')).toBe('#cdf0b4');
    expect(root.style.getPropertyValue('--chip-bg')).toBe('');
  });

  it('names a skin it cannot find and clears every managed property', () => {
    render(<Root skinId="gone" skin={undefined} paletteId={undefined} />);
    expect(root.getAttribute('data-skin')).toBe('gone');
    expect(root.getAttribute('style') ?? '').toBe('');
  });
});
