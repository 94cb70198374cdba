// What the desktop shell derives on every render from the memory being shown.
import type { BaseConfig, MediaResolver, Message, MessageArrival, OpenResult, ThemeDescriptor, ViewerSettings } from '../records';
import { hostMediaResolver } from '../library/mediaResolver';
import { isBuiltinSkin } from '../skins/catalogue';
import { chooseHostSkin, type ActiveSkin } from '../skins/choose';
import { resolveMeSender, resolveTitle } from '../settings/ownSender';

export interface ChatInputs {
  messages: Message[];
  /** Present while the messages are still arriving. */
  arrival?: MessageArrival;
  media: MediaResolver;
  meSender: string;
  baseConfig: BaseConfig;
  carriedThemes: ThemeDescriptor[];
  participants: string[];
}

export interface ShellDerived {
  skin: ActiveSkin;
  /** None while the library screen shows. */
  chat: ChatInputs | null;
}

/**
 * Without an open memory the skin is chosen from nothing, which gives the default skin to the
 * library screen. `settings` is the memory's record, or none without an open memory.
 */
export function deriveChatInputs(
  active: OpenResult | undefined,
  settings: ViewerSettings | undefined,
  prefersDark: boolean,
  /** The shown memory's resolver when the caller keeps one; else a new one is made. */
  media?: MediaResolver,
): ShellDerived {
  const carried = active?.themes ?? [];
  const skin = chooseHostSkin({ settings, manifestSkin: active?.manifest.skin, carried, prefersDark });
  if (!active) return { skin, chat: null };
  const { manifest } = active;
  const participants = manifest.participants ?? [];
  const meSender = resolveMeSender({ savedMeSender: settings?.meSender, manifestMeSender: manifest.meSender, participants });
  const title = resolveTitle({
    manifestTitle: manifest.title,
    manifestDisplayName: manifest.displayName,
    participants,
    activeMeSender: meSender,
  });
  const defaultSkin = typeof manifest.skin === 'string' && isBuiltinSkin(manifest.skin) ? manifest.skin : undefined;
  return {
    skin,
    chat: {
      messages: active.chat.messages,
      ...(active.arrival ? { arrival: active.arrival } : {}),
      media: media ?? hostMediaResolver(active.id, active.media ?? []),
      meSender,
      baseConfig: defaultSkin === undefined ? { title, meSender } : { title, meSender, defaultSkin },
      carriedThemes: carried,
      participants,
    },
  };
}
