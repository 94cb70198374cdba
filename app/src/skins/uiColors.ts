// Colours of the interface's own parts (sheets, controls, notices, times, sender names), worked out
// from the active palette so that every text reaches 4.5:1 and every control 3:1 against what it
// sits on. A palette only names the fifteen chat colours; these follow from them, so a carried
// theme written before they existed is still legible. A colour that falls short keeps its hue and
// moves its lightness only as far as the ratio needs.
import { blend, converter, formatHex, modeHsl, modeLrgb, modeRgb, parse, useMode, wcagContrast, wcagLuminance, type Color } from 'culori/fn';
import type { Appearance } from '../records';

useMode(modeRgb);
useMode(modeLrgb);
useMode(modeHsl);
const toHsl = converter('hsl');
const toRgb = converter('rgb');

/** What the stylesheet uses for a colour key the palette leaves out (its root defaults). */
const ROOT_DEFAULTS: Record<string, string> = {
  'wa-green': '#075e54',
  'wa-green-dark': '#054d44',
  'wa-bg': '#ece5dd',
  'wa-in': '#ffffff',
  'wa-out': '#dcf8c6',
  'wa-meta': '#667781',
  'wa-link': '#027eb5',
  'wa-system-bg': '#fcf4cb',
  text: '#111b21',
  'date-bg': '#ffffff',
  'date-text': '#54656f',
  'header-bg': 'var(--wa-green)',
};

/** Texts need 4.5:1 (WCAG 2.2 AA, 1.4.3); controls and their states 3:1 (1.4.11). */
export const TEXT_RATIO = 4.5;
export const CONTROL_RATIO = 3;

/** Sender-name colours of group chats, before they are fitted to the palette's incoming bubble and chat. */
export const NAME_HUES = ['#e5484d', '#d9722b', '#b58900', '#3f9a3f', '#12a594', '#0b8fb3', '#3e63dd', '#8e4ec6', '#c2298a', '#7c6f37', '#5a7d9a', '#a0522d'];

/** Properties this module sets on the root, besides the palette's own. */
export const UI_PROPERTIES: readonly string[] = [
  '--ui-header-bg', '--ui-accent', '--ui-on-accent', '--ui-accent-text', '--ui-accent-strong',
  '--ui-sheet-bg', '--ui-sheet-text', '--ui-sheet-muted', '--ui-sheet-hint', '--ui-sheet-credit',
  '--ui-field-bg', '--ui-field-text', '--ui-field-border', '--ui-card-border', '--ui-button-bg',
  '--ui-readonly-bg', '--ui-readonly-text',
  '--ui-text', '--ui-meta', '--ui-link', '--ui-missing', '--ui-date-text', '--ui-system-text',
  ...NAME_HUES.map((_, i) => `--ui-name-${i}`),
];

const WHITE = '#ffffff';
const INK = '#111b21';

function colour(text: string): Color {
  return parse(text) ?? parse('#000000')!;
}

/** A colour over the ones below it, top last, as the page composites them. */
function over(...layers: string[]): Color {
  return blend(layers.map(colour), 'normal', 'rgb') as Color;
}

function hex(c: Color): string {
  return formatHex(c) ?? '#000000';
}

export function contrast(a: string | Color, b: string | Color): number {
  return wcagContrast(typeof a === 'string' ? colour(a) : a, typeof b === 'string' ? colour(b) : b);
}

/** Below this luminance a background is dark: texts on it go lighter to gain contrast. */
function isDark(c: Color): boolean {
  return wcagLuminance(c) < 0.18;
}

/**
 * The colour with its HSL hue and saturation kept and its lightness moved, a step at a time, until
 * `good` holds: towards white over dark backgrounds and towards black over light ones (the other
 * way when that way cannot reach). Gives the colour itself when it already holds.
 */
export function fitLightness(start: string | Color, good: (c: Color) => boolean, lighter: boolean): string {
  const base = toHsl(typeof start === 'string' ? colour(start) : start);
  const attempt = (up: boolean): string | undefined => {
    for (let step = 0; step <= 200; step++) {
      const l = Math.min(1, Math.max(0, base.l + (up ? step : -step) / 200));
      // Judged as written out, so rounding to hex never takes it back under the ratio.
      const written = hex({ ...base, l, alpha: undefined });
      if (good(colour(written))) return written;
      if (l === 0 || l === 1) return undefined;
    }
    return undefined;
  };
  return attempt(lighter) ?? attempt(!lighter) ?? (lighter ? WHITE : '#000000');
}

/** A text colour fitted to read at `ratio` on every background given (shown at `opacity`). */
function fitText(text: string, backgrounds: Color[], ratio = TEXT_RATIO, opacity = 1): string {
  const good = (c: Color) => backgrounds.every((bg) => contrast(over(hex(bg), formatWithAlpha(c, opacity)), bg) >= ratio);
  return fitLightness(text, good, backgrounds.some(isDark));
}

function formatWithAlpha(c: Color, alpha: number): string {
  const rgb = toRgb(c);
  return alpha >= 1 ? hex(rgb) : `rgba(${Math.round(rgb.r * 255)}, ${Math.round(rgb.g * 255)}, ${Math.round(rgb.b * 255)}, ${alpha})`;
}

/** The palette's colours with the stylesheet's defaults filled in and references followed. */
export function resolvedColours(colors: Readonly<Record<string, string>>): Record<string, string> {
  const merged: Record<string, string> = { ...ROOT_DEFAULTS };
  for (const [key, value] of Object.entries(colors)) if (typeof value === 'string' && value !== '') merged[key] = value;
  const follow = (value: string, depth = 0): string => {
    const ref = /^var\(--([a-z-]+)\)$/.exec(value.trim());
    if (!ref || depth > 4) return parse(value) ? value : '#000000';
    return follow(merged[ref[1]] ?? ROOT_DEFAULTS[ref[1]] ?? '#000000', depth + 1);
  };
  const out: Record<string, string> = {};
  for (const [key, value] of Object.entries(merged)) out[key] = follow(value);
  return out;
}

/** Every `--ui-*` property for a palette's colours (the stylesheet's defaults when it names none). */
export function uiColours(colors: Readonly<Record<string, string>>, appearance?: Appearance): Map<string, string> {
  const p = resolvedColours(colors);
  const chatBg = over(p['wa-bg']);
  const bubbleIn = over(p['wa-bg'], p['wa-in']);
  const bubbleOut = over(p['wa-bg'], p['wa-out']);
  const dark = appearance === 'dark' || (appearance === undefined && isDark(chatBg));
  const out = new Map<string, string>();

  // The header keeps white text, so its colour darkens until the lighter subtitle still reads.
  const header = fitLightness(over(p['wa-bg'], p['header-bg']), (c) => contrast(over(hex(c), 'rgba(255, 255, 255, .85)'), c) >= TEXT_RATIO, false);
  out.set('--ui-header-bg', header);

  const sheetBg = dark ? hex(bubbleIn) : WHITE;
  const sheet = colour(sheetBg);
  out.set('--ui-sheet-bg', sheetBg);
  out.set('--ui-sheet-text', fitText(dark ? p.text : INK, [sheet]));
  out.set('--ui-sheet-muted', fitText('#54656f', [sheet]));
  // Hints and credits are the faintest texts; the credit is shown at .85 opacity.
  out.set('--ui-sheet-hint', fitText('#8696a0', [sheet]));
  out.set('--ui-sheet-credit', fitText('#8696a0', [sheet], TEXT_RATIO, 0.85));
  const fieldBg = dark ? hex(chatBg) : WHITE;
  out.set('--ui-field-bg', fieldBg);
  out.set('--ui-field-text', fitText(dark ? p.text : INK, [colour(fieldBg)]));
  // Light sheets keep their fixed greys; dark ones take faint shades of their own text.
  const shade = (alpha: number) => hex(over(sheetBg, formatWithAlpha(colour(out.get('--ui-sheet-text')!), alpha)));
  out.set('--ui-field-border', dark ? shade(0.3) : '#d4dbdf');
  out.set('--ui-card-border', dark ? shade(0.22) : '#e2e8ea');
  out.set('--ui-button-bg', dark ? shade(0.12) : '#eceff1');
  out.set('--ui-readonly-bg', dark ? shade(0.08) : '#f3f5f6');
  out.set('--ui-readonly-text', fitText(dark ? out.get('--ui-sheet-text')! : '#3b4a51', [colour(out.get('--ui-readonly-bg')!)]));

  // Controls in the accent: buttons on the chat and bubbles, borders of chosen options in sheets.
  const onAccent = dark ? hex(chatBg) : WHITE;
  const around = [chatBg, bubbleIn, bubbleOut, sheet];
  const accent = fitLightness(over(p['wa-bg'], p['wa-green']), (c) =>
    around.every((bg) => contrast(c, bg) >= CONTROL_RATIO) && contrast(c, onAccent) >= TEXT_RATIO, dark);
  out.set('--ui-accent', accent);
  out.set('--ui-on-accent', fitText(onAccent, [colour(accent)]));
  out.set('--ui-accent-text', fitText(accent, [sheet]));
  out.set('--ui-accent-strong', fitText(accent, [sheet, chatBg], CONTROL_RATIO));

  const bubbles = [bubbleIn, bubbleOut];
  // The speed chip's faint shade over either bubble is a background of the time text too.
  const withChip = [...bubbles, ...bubbles.map((b) => over(hex(b), 'rgba(0, 0, 0, .07)'))];
  // A voice note the engine cannot play shows its text, name and save link on the palette's chip.
  const onChips = [...bubbles, ...bubbles.map((b) => over(hex(b), p['chip-bg'] ?? 'rgba(0, 0, 0, .05)'))];
  out.set('--ui-text', fitText(p.text, onChips));
  // A sticker has no bubble: its time sits on the chat itself.
  out.set('--ui-meta', fitText(p['wa-meta'], [...withChip, ...onChips, chatBg]));
  out.set('--ui-link', fitText(p['wa-link'], onChips));
  out.set('--ui-missing', fitText('#8696a0', bubbles));
  out.set('--ui-date-text', fitText(p['date-text'], [over(p['wa-bg'], p['date-bg'])]));
  out.set('--ui-system-text', fitText('#5b5b41', [over(p['wa-bg'], p['wa-system-bg'])]));
  // A name sits on an incoming bubble, or on the chat itself above a sticker.
  NAME_HUES.forEach((hue, i) => out.set(`--ui-name-${i}`, fitText(hue, [bubbleIn, chatBg])));
  return out;
}

/** The sender-name colour slot of a name: the same for a name at every start. */
export function nameColourIndex(name: string): number {
  let hash = 0x811c9dc5;
  for (let i = 0; i < name.length; i++) {
    hash ^= name.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return hash % NAME_HUES.length;
}
