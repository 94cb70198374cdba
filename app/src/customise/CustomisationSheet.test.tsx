import { fireEvent, render } from '@testing-library/preact';
import { describe, expect, it, vi } from 'vitest';
import type { ViewerSettings } from '../records';
import { findSkin, skinOptions } from '../skins/catalogue';
import { testPalette, testTheme } from '../skins/testThemes';
import { CustomisationSheet, type CustomisationSheetProps } from './CustomisationSheet';
import { orderPalettes, paletteSwatch, skinHintKey, swatchClass } from './sheetOptions';

const garden = testTheme('garden', [testPalette('day', 'light')]);
const classic = findSkin('classic', [])!;

function renderSheet(overrides: Partial<CustomisationSheetProps> = {}) {
  const onChange = vi.fn<(change: ViewerSettings) => void>();
  const onClose = vi.fn();
  const props: CustomisationSheetProps = {
    settings: {},
    defaultName: 'Luis',
    defaultSubtitle: '2019 – 2024',
    dedicationText: '',
    locale: 'es',
    skin: 'classic',
    themeOptions: skinOptions([garden]),
    paletteOptions: classic.palettes,
    activePaletteId: 'claro',
    participants: ['Ana', 'Luis'],
    activeMeSender: 'Ana',
    onChange,
    onClose,
    ...overrides,
  };
  const view = render(<CustomisationSheet {...props} />);
  const q = (selector: string) => view.container.querySelector(selector);
  const qa = (selector: string) => [...view.container.querySelectorAll(selector)];
  const inputs = () => qa('.field > input[type="text"]') as HTMLInputElement[];
  return { ...view, q, qa, inputs, onChange, onClose };
}

describe('CustomisationSheet layout', () => {
  it('shows heading, fields and actions in order with their texts', () => {
    const { q, qa } = renderSheet();
    expect(q('.sheet-overlay > .sheet > h2')?.textContent).toBe('Personalizar');
    expect(qa('.sheet > .field > span').map((s) => s.textContent)).toEqual([
      'Nombre', 'Subtítulo', 'Apariencia', 'Vestimenta', '¿Quién eres tú en esta conversación?',
    ]);
    expect(qa('.sheet-actions > button').map((b) => [b.className, b.textContent])).toEqual([
      ['btn-secondary', 'Cancelar'], ['btn-primary', 'Guardar'],
    ]);
  });

  it('uses the English texts for the English locale', () => {
    const { q } = renderSheet({ locale: 'en', dedicationText: 'Para ti' });
    expect(q('h2')?.textContent).toBe('Customize');
    expect(q('.check')?.textContent).toBe('Show the dedication on open');
    expect(q('.skin-hint')?.textContent).toBe('Bright and familiar');
  });

  it('lists every skin with swatch, label, hint and the credit on classic only', () => {
    const { qa } = renderSheet({ skin: 'kivorachat' });
    const cards = [...qa('.skin-options')[0].querySelectorAll('.skin-option')];
    expect(cards.map((c) => c.className)).toEqual(['skin-option', 'skin-option active', 'skin-option']);
    expect(cards.map((c) => c.querySelector('.skin-swatch')!.className)).toEqual([
      'skin-swatch classic', 'skin-swatch theme-generic', 'skin-swatch theme-generic',
    ]);
    expect(cards.map((c) => c.querySelector('.skin-label')!.textContent)).toEqual(['Clásico', 'KivoraChat', 'garden']);
    expect(cards.map((c) => c.querySelector('.skin-hint')!.textContent)).toEqual(['Claro y familiar', 'Cálido y sereno', 'garden hint']);
    expect(cards.map((c) => c.querySelector('.skin-credit')?.textContent)).toEqual([
      'Fondo con licencia: KivoraChat · Kivora Doodles · CC BY 4.0', undefined, undefined,
    ]);
  });

  it('shows the dedication read-only with its check box only when there is one', () => {
    expect(renderSheet().q('.field-readonly')).toBeNull();
    expect(renderSheet().q('.check')).toBeNull();
    const { q } = renderSheet({ dedicationText: 'Para ti,\ncon cariño' });
    expect(q('.field-readonly')?.textContent).toBe('Para ti,\ncon cariño');
    expect((q('.check input') as HTMLInputElement).checked).toBe(true);
  });

  it('shows the palette field only for two or more palettes, light ones first', () => {
    expect(renderSheet({ paletteOptions: [] }).q('.palette-options')).toBeNull();
    expect(renderSheet({ paletteOptions: garden.palettes }).q('.palette-options')).toBeNull();
    const mixed = [testPalette('d1', 'dark'), testPalette('l1', 'light'), testPalette('d2', 'dark'), testPalette('l2', 'light')];
    const { qa } = renderSheet({ paletteOptions: mixed, activePaletteId: 'd2' });
    const dots = qa('.palette-dot') as HTMLButtonElement[];
    expect(dots.map((d) => d.title)).toEqual(['l1', 'l2', 'd1', 'd2']);
    expect(dots.map((d) => d.getAttribute('aria-label'))).toEqual(['l1', 'l2', 'd1', 'd2']);
    expect(dots.map((d) => d.className)).toEqual(['palette-dot', 'palette-dot', 'palette-dot', 'palette-dot active']);
  });

  it('shows the participant field only for two or more participants', () => {
    expect(renderSheet({ participants: [] }).qa('.skin-options')).toHaveLength(1);
    expect(renderSheet({ participants: ['Ana'] }).qa('.skin-options')).toHaveLength(1);
    const { qa } = renderSheet({ participants: ['Ana', 'Luis', 'Eva'], activeMeSender: 'Luis' });
    const people = qa('.skin-options')[1].querySelectorAll('.skin-option');
    expect([...people].map((p) => [p.className, p.textContent])).toEqual([
      ['skin-option', 'Ana'], ['skin-option active', 'Luis'], ['skin-option', 'Eva'],
    ]);
  });
});

describe('CustomisationSheet choices', () => {
  it('applies skin, palette and participant at once and stays open', () => {
    const { q, qa, onChange, onClose } = renderSheet();
    fireEvent.click(qa('.skin-option')[2]);
    fireEvent.click(q('.palette-dot[title="Carbón"]')!);
    fireEvent.click(qa('.skin-options')[1].querySelectorAll('.skin-option')[1]);
    expect(onChange.mock.calls).toEqual([[{ skin: 'garden' }], [{ palette: 'carbon' }], [{ meSender: 'Luis' }]]);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('closes on the overlay and Cancel, not on clicks inside the sheet, and keeps edits unsaved', () => {
    const { q, inputs, onChange, onClose } = renderSheet();
    fireEvent.input(inputs()[0], { target: { value: 'Otro' } });
    fireEvent.click(q('.sheet')!);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(q('.sheet-overlay')!);
    fireEvent.click(q('.btn-secondary')!);
    expect(onClose).toHaveBeenCalledTimes(2);
    expect(onChange).not.toHaveBeenCalled();
  });

  it.each([
    ['untouched fields store the defaults', {}, [], { displayName: 'Luis', subtitle: '2019 – 2024', showDedication: true }],
    ['stored values start the fields', { displayName: 'Mi chat', subtitle: 'Sub', showDedication: false }, [],
      { displayName: 'Mi chat', subtitle: 'Sub', showDedication: false }],
    ['an emptied name is removed', {}, [['', null]], { displayName: undefined, subtitle: '2019 – 2024', showDedication: true }],
    ['a name of only spaces is removed', {}, [['  \u00a0\t', '\u2003']], { displayName: undefined, subtitle: undefined, showDedication: true }],
    ['edits are trimmed', {}, [['  Ana  ', ' Verano ']], { displayName: 'Ana', subtitle: 'Verano', showDedication: true }],
  ] as const)('Save: %s', (_name, settings, edits, expected) => {
    const { q, inputs, onChange, onClose } = renderSheet({ settings, dedicationText: 'x' });
    for (const [name, subtitle] of edits) {
      fireEvent.input(inputs()[0], { target: { value: name } });
      if (subtitle !== null) fireEvent.input(inputs()[1], { target: { value: subtitle } });
    }
    fireEvent.click(q('.btn-primary')!);
    expect(onChange).toHaveBeenCalledTimes(1);
    const change = onChange.mock.calls[0][0];
    expect(change).toEqual(expected);
    expect(Object.keys(change).sort()).toEqual(['displayName', 'showDedication', 'subtitle']);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('saves the dedication flag the check box holds', () => {
    const { q, onChange } = renderSheet({ dedicationText: 'x' });
    fireEvent.click(q('.check input')!);
    fireEvent.click(q('.btn-primary')!);
    expect(onChange.mock.calls[0][0].showDedication).toBe(false);
  });

  it('shows names as text, never as markup', () => {
    const { q, container } = renderSheet({ participants: ['<b>Ana</b>', 'Luis'], dedicationText: '<img src=x onerror=alert(1)>' });
    expect(container.querySelector('b, img')).toBeNull();
    expect(q('.field-readonly')?.textContent).toBe('<img src=x onerror=alert(1)>');
  });
});

describe('sheet helpers', () => {
  it('orders palettes light first and leaves out other appearances', () => {
    const odd = { ...testPalette('o', 'light'), appearance: 'sepia' } as unknown as ReturnType<typeof testPalette>;
    expect(orderPalettes([testPalette('d', 'dark'), odd, testPalette('l', 'light')]).map((p) => p.id)).toEqual(['l', 'd']);
    expect(orderPalettes(classic.palettes).map((p) => p.id)).toEqual(['claro', 'arena', 'cielo', 'menta', 'oscuro', 'carbon']);
  });

  it.each([
    ['classic', 'classic', 'settings.skin_hint.classic'],
    ['kivorachat', 'theme-generic', 'settings.skin_hint.kivorachat'],
    ['garden', 'theme-generic', undefined],
  ])('%s has swatch %s and hint key %s', (id, swatch, hint) => {
    expect(swatchClass(id)).toBe(swatch);
    expect(skinHintKey(id)).toBe(hint);
  });

  it.each([
    [{ 'wa-bg': '#111111', 'wa-out': '#222222' }, 'linear-gradient(135deg, #111111 0 50%, #222222 50% 100%)'],
    [{ 'wa-out': '#222222' }, 'linear-gradient(135deg, #ece5dd 0 50%, #222222 50% 100%)'],
    [{ 'wa-bg': '#111111' }, 'linear-gradient(135deg, #111111 0 50%, #dcf8c6 50% 100%)'],
  ])('palette swatch of %j', (colors, expected) => {
    expect(paletteSwatch(testPalette('p', 'light', colors))).toBe(expected);
  });
});
