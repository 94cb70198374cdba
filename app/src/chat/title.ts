// The chat header's title, subtitle and avatar letter.

import type { BaseConfig, ViewerSettings } from '../records';

export function shownTitle(settings: ViewerSettings, base: BaseConfig): string {
  return settings.displayName ?? base.title;
}

/** The subtitle to show, or null when there is none or it is empty. */
export function shownSubtitle(settings: ViewerSettings, base: BaseConfig): string | null {
  const subtitle = settings.subtitle ?? base.subtitle ?? '';
  return subtitle === '' ? null : subtitle;
}

/** The title's first whole code point (an emoji beyond the BMP stays whole), or "♡" when empty. */
export function avatarLetter(title: string): string {
  const first = title.codePointAt(0);
  return first === undefined ? '♡' : String.fromCodePoint(first);
}
