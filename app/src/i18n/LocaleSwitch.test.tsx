import { cleanup, fireEvent, render } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LocaleSwitch } from './LocaleSwitch';

describe('LocaleSwitch', () => {
  afterEach(cleanup);

  it.each(['es', 'en'] as const)('marks %s as the current language', (locale) => {
    const { container } = render(<LocaleSwitch locale={locale} onChange={() => undefined} />);
    const buttons = [...container.querySelectorAll('.locale-switch button')];
    expect(buttons.map((button) => button.textContent)).toEqual(['Español', 'English']);
    const current = locale === 'es' ? 0 : 1;
    buttons.forEach((button, index) => {
      expect(button.classList.contains('active')).toBe(index === current);
      expect(button.getAttribute('aria-pressed')).toBe(index === current ? 'true' : 'false');
    });
  });

  it('reports the pressed language', () => {
    const onChange = vi.fn();
    const { getByText } = render(<LocaleSwitch locale="es" onChange={onChange} />);
    fireEvent.click(getByText('English'));
    fireEvent.click(getByText('Español'));
    expect(onChange.mock.calls).toEqual([['en'], ['es']]);
  });
});
