// The header scanner reads the two layouts by hand; it must find exactly what the layouts' patterns
// find on a line of its own, including where the rest starts, for every near-miss of their parts.
import { describe, expect, it } from 'vitest';
import { detectProfile, HeaderScanner, type ExportPlatform } from './exportHeader';

// The usual forms come more often than the near-misses, so that both kinds of line are many.
const NUMBERS = ['1', '12', '2021', '1', '12', '2021', '', '123', '12345'];
const DATE_SEPARATORS = ['/', '.', '-', '/', '.', '-', ',', ' '];
const SPACES = [' ', ' ', '  ', '\u202F', '\t', ' \u00A0', ''];
const SECONDS = ['', ':05', '', ':05', ':5', ':', ':123'];
const MARKS = ['', '', '', 'a. m.', 'p.\u202Fm.', 'PM', 'am', 'a.m', 'A M', 'a', 'p.', 'pm.', 'x', 'a.  m.'];
const DASHES = ['- ', '- ', '-  ', '-', ' -', '  -  ', ' – '];

/** A small seeded generator, so that a failure names a line that can be found again. */
function generator(seed: number): <T>(items: readonly T[]) => T {
  let state = seed;
  return (items) => {
    state = (Math.imul(state, 1_103_515_245) + 12_345) >>> 0;
    return items[(state >>> 8) % items.length];
  };
}

function lines(platform: ExportPlatform, count: number): string[] {
  const pick = generator(platform === 'ios' ? 7 : 11);
  const out: string[] = [];
  for (let n = 0; n < count; n++) {
    const date = `${pick(NUMBERS)}${pick(DATE_SEPARATORS)}${pick(NUMBERS)}${pick(DATE_SEPARATORS)}${pick(NUMBERS)}${pick([',', '', ',', ';'])}`;
    const time = `${pick(SPACES)}${pick(['1', '10', '1', '10', '123', ''])}:${pick(['00', '59', '00', '59', '0', '000'])}${pick(SECONDS)}`;
    const tail = platform === 'ios' ? `${pick(SPACES)}${pick(MARKS)}${pick([']', ']', ']', '', ') '])}${pick(SPACES)}` : `${pick(SPACES)}${pick(MARKS)}${pick(SPACES)}${pick(DASHES)}${pick(SPACES)}`;
    out.push(`${platform === 'ios' ? pick(['[', '[', '[', '', '(']) : ''}${date}${time}${tail}Ana: hola`);
  }
  return out;
}

const SAMPLES: Record<ExportPlatform, string> = { ios: '[1/2/21, 10:00:00] A: x', android: '1/2/21, 10:00 - A: x' };

describe('HeaderScanner on the two layouts', () => {
  for (const platform of ['ios', 'android'] as const) {
    it(`finds what the ${platform} pattern finds`, () => {
      const { profile, matchHeader } = detectProfile(SAMPLES[platform]);
      expect(profile.platform).toBe(platform);
      const scanner = new HeaderScanner(profile);
      let matched = 0;
      for (const line of lines(platform, 10_000)) {
        const expected = matchHeader(line);
        // After a line break white space stops, as it does at the end of a line of its own.
        const text = `x\n${line}\n  next`;
        const found = scanner.match(text, 2);
        expect(found, line).toBe(expected !== null);
        if (expected === null) continue;
        matched++;
        const { year, month, day, hour, minute, second } = scanner;
        expect({ year, month, day, hour, minute, second, rest: text.slice(scanner.restStart, 2 + line.length) }, line).toEqual(expected);
      }
      // The mix holds both kinds of line in numbers.
      expect(matched).toBeGreaterThan(40);
      expect(matched).toBeLessThan(9_000);
    });
  }

  it('stops the white space after a header at the line break', () => {
    const { profile } = detectProfile(SAMPLES.android);
    const scanner = new HeaderScanner(profile);
    expect(scanner.match('1/2/21, 10:00 -\n x', 0)).toBe(false);
    expect(scanner.match('1/2/21, 10:00 - \n', 0)).toBe(true);
    expect(scanner.restStart).toBe(16);
  });
});
