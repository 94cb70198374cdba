import { describe, expect, it } from 'vitest';
import { MESSAGES, translate, translateIn } from './catalogue';

describe('message catalogue', () => {
  it('has the same 139 keys in both languages', () => {
    const es = Object.keys(MESSAGES.es).sort();
    const en = Object.keys(MESSAGES.en).sort();
    expect(es).toHaveLength(139);
    expect(en).toEqual(es);
    for (const key of es) {
      expect(MESSAGES.es[key], key).toMatch(/\S/);
      expect(MESSAGES.en[key], key).toMatch(/\S/);
    }
  });

  it.each([
    ['es', 'home.remove_confirm', '¿Quitar este kivora de la biblioteca? Se borrará la copia guardada.'],
    ['en', 'home.empty', "You haven't opened any memory yet. Open your first one to save it here."],
    ['es', 'common.opening', 'Abriendo\u2026'],
    ['en', 'search.placeholder', 'Search this conversation\u2026'],
    ['es', 'settings.who_are_you', '¿Quién eres tú en esta conversación?'],
    ['en', 'chat.settings', 'Customize'],
    ['en', 'settings.none_of_them', 'None of them'],
    ['en', 'brand.name', 'KivoraChat'],
    ['en', 'media.unplayable', "Can't play this file"],
    ['es', 'media.save', 'Guardar archivo'],
  ] as const)('%s %s is the exact text', (locale, key, text) => {
    expect(translate(locale, key)).toBe(text);
  });

  it('uses the single ellipsis character, never three dots', () => {
    for (const table of [MESSAGES.es, MESSAGES.en]) {
      for (const text of Object.values(table)) expect(text).not.toContain('...');
    }
  });

  it('falls back to Spanish, then to the key itself', () => {
    const tables = { es: { 'a.b': 'español', 'c.d': 'sólo español' }, en: { 'a.b': 'english' } };
    expect(translateIn(tables, 'en', 'a.b')).toBe('english');
    expect(translateIn(tables, 'en', 'c.d')).toBe('sólo español');
    expect(translateIn(tables, 'es', 'x.y')).toBe('x.y');
    expect(translateIn(tables, 'en', 'x.y')).toBe('x.y');
  });

  it('does not take inherited object members for texts', () => {
    expect(translateIn(MESSAGES, 'en', 'toString')).toBe('toString');
  });
});
