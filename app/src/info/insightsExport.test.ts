import { describe, expect, it } from 'vitest';
import { computeInsights } from './insights';
import { insightsCsv, insightsText } from './insightsExport';

const insights = computeInsights([
  { ts: '2024-01-31T23:50:00', sender: 'Ana, "la jefa"', kind: 'text', text: 'Hola 😀' },
  { ts: '2024-02-01T00:10:00', sender: '=Luis', kind: 'text', text: 'hola hola' },
]);

describe('insights export', () => {
  it('writes the figures as CSV rows, quoting where needed and never as a formula', () => {
    const rows = insightsCsv(insights).split('\r\n');
    expect(rows[0]).toBe('section,key,metric,value');
    expect(rows).toContain('total,,messages,2');
    expect(rows).toContain('total,,first_day,2024-01-31');
    expect(rows).toContain('sender,"Ana, ""la jefa""",messages,1');
    expect(rows).toContain("sender,'=Luis,median_reply_seconds,1200");
    expect(rows).toContain('month,2024-02,messages,1');
    expect(rows).toContain('weekday_hour,2-23,messages,1');
    expect(rows).toContain('emoji,😀,count,1');
    expect(rows).toContain('word,hola,count,3');
  });

  it('writes readable lines in the interface language', () => {
    const text = insightsText(insights, 'Nosotros', 'es');
    expect(text).toContain('Nosotros — Estadísticas\nMensajes: 2\n');
    expect(text).toContain('Racha más larga: 2 días seguidos (31 ene 2024 – 1 feb 2024)');
    expect(text).toMatch(/=Luis: 1 \(50\s%\), palabras 2, multimedia 0, respuesta típica 20\smin/);
    expect(insightsText(insights, 'Us', 'en')).toContain('Most used words: hola 3');
  });
});
