import { describe, expect, it } from 'vitest';
import { linkPieces } from './links';

describe('link pieces', () => {
  it.each([
    ['hola', [['hola', false]]],
    ['', []],
    ['mira https://a.example/x, vale', [['mira ', false], ['https://a.example/x,', true], [' vale', false]]],
    ['http://a.example', [['http://a.example', true]]],
    ['HTTPS://A.EXAMPLE y Http://b', [['HTTPS://A.EXAMPLE y Http://b', false]]],
    ['a\nhttps://x.example\nb', [['a\n', false], ['https://x.example', true], ['\nb', false]]],
    ['https://a.example https://b.example', [['https://a.example', true], [' ', false], ['https://b.example', true]]],
    ['(https://a.example)', [['(', false], ['https://a.example)', true]]],
    ['<b>https://a.example/<i></b>', [['<b>', false], ['https://a.example/<i></b>', true]]],
    ['https://', [['https://', false]]],
  ] as const)('%j', (text, pieces) =>
    expect(linkPieces(text).map((p) => [p.text, p.link])).toEqual(pieces));
});
