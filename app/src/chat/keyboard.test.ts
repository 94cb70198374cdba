import { describe, expect, it } from 'vitest';
import { chatShortcut, isMacPlatform, isTextField, type KeyPress } from './keyboard';

const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress =>
  ({ key, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...mods });

describe('chatShortcut', () => {
  it.each([
    ['Ctrl+F elsewhere', press('f', { ctrlKey: true }), false, 'find'],
    ['Ctrl+F with Caps Lock', press('F', { ctrlKey: true }), false, 'find'],
    ['Cmd+F on a Mac', press('f', { metaKey: true }), true, 'find'],
    ['Cmd+F elsewhere', press('f', { metaKey: true }), false, null],
    ['Ctrl+F on a Mac', press('f', { ctrlKey: true }), true, null],
    ['Ctrl+Shift+F', press('F', { ctrlKey: true, shiftKey: true }), false, null],
    ['Ctrl+Alt+F', press('f', { ctrlKey: true, altKey: true }), false, null],
    ['plain f', press('f'), false, null],
    ['F3', press('F3'), false, 'next-hit'],
    ['Shift+F3', press('F3', { shiftKey: true }), false, 'previous-hit'],
    ['Ctrl+F3', press('F3', { ctrlKey: true }), false, null],
    ['Home', press('Home'), false, 'start'],
    ['End', press('End'), false, 'end'],
    ['Shift+End (selecting)', press('End', { shiftKey: true }), false, null],
    ['Escape (left to the tools)', press('Escape'), false, null],
  ] as const)('%s', (_case, key, mac, expected) => {
    expect(chatShortcut(key, mac, false)).toBe(expected);
  });

  it('leaves Home and End to a focused field but still finds and steps through hits there', () => {
    expect(chatShortcut(press('Home'), false, true)).toBeNull();
    expect(chatShortcut(press('End'), false, true)).toBeNull();
    expect(chatShortcut(press('F3'), false, true)).toBe('next-hit');
    expect(chatShortcut(press('f', { ctrlKey: true }), false, true)).toBe('find');
  });
});

describe('isMacPlatform', () => {
  it.each([['MacIntel', true], ['iPhone', true], ['Linux x86_64', false], ['Win32', false], ['', false]] as const)(
    '%s', (platform, expected) => expect(isMacPlatform(platform)).toBe(expected),
  );
});

describe('isTextField', () => {
  const make = (tag: string, type?: string) => {
    const el = document.createElement(tag);
    if (type) el.setAttribute('type', type);
    return el;
  };
  it.each([
    [make('input'), true],
    [make('input', 'search'), true],
    [make('textarea'), true],
    [make('select'), true],
    [make('input', 'checkbox'), false],
    [make('button'), false],
    [make('div'), false],
    [null, false],
  ])('%o', (element, expected) => {
    expect(isTextField(element)).toBe(expected);
  });

  it('counts editable content as a field', () => {
    const el = document.createElement('div');
    el.contentEditable = 'true';
    // jsdom does not compute isContentEditable; the real engines do.
    Object.defineProperty(el, 'isContentEditable', { value: true });
    expect(isTextField(el)).toBe(true);
  });
});
