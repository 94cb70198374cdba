// The page without the desktop host: a pre-built conversation behind its welcome card, or an imported export.
import { useMemo, useState } from 'preact/hooks';
import { ChatView } from '../chat/ChatView';
import type { ImportResult } from '../import/exportArchive';
import type { BaseConfig, MediaResolver, Message } from '../records';
import { useGlobalSettings } from '../settings/useSettings';
import { systemPrefersDark, useAppliedSkin } from '../skins/applySkin';
import { chooseStandaloneSkin } from '../skins/choose';
import { ImportScreen } from './ImportScreen';
import { BUILTIN_PAGE_CONFIG, prebuiltMediaResolver, readPrebuiltPage } from './pageConfig';
import { WelcomeCard } from './WelcomeCard';

const NO_THEMES: never[] = [];
const NO_PARTICIPANTS: string[] = [];

export function StandaloneShell() {
  const [prebuilt] = useState(() => readPrebuiltPage());
  const { settings, update } = useGlobalSettings();
  const [imported, setImported] = useState<ImportResult | null>(null);
  const [entered, setEntered] = useState(false);

  const config = prebuilt?.config ?? BUILTIN_PAGE_CONFIG;
  const skin = chooseStandaloneSkin({ settings, defaultSkin: config.defaultSkin, prefersDark: systemPrefersDark() });
  useAppliedSkin(skin.skinId, skin.skin, skin.paletteId);

  const prebuiltMedia = useMemo(() => prebuilt && prebuiltMediaResolver(prebuilt.mediaFiles), [prebuilt]);
  const baseConfig = useMemo<BaseConfig>(
    () => ({ title: config.title, subtitle: config.subtitle, dedication: config.dedication }),
    [config],
  );

  let messages: Message[];
  let media: MediaResolver;
  if (prebuilt && prebuiltMedia) {
    if (!entered) {
      return (
        <WelcomeCard
          title={settings.displayName ?? config.title}
          subtitle={settings.subtitle ?? config.subtitle}
          dedication={config.dedication}
          signature={config.signature}
          showDedication={typeof settings.showDedication === 'boolean' ? settings.showDedication : true}
          onEnter={() => setEntered(true)}
        />
      );
    }
    messages = prebuilt.messages;
    media = prebuiltMedia;
  } else if (imported) {
    messages = imported.parse.messages;
    media = imported.media;
  } else {
    return <ImportScreen onLoaded={setImported} />;
  }

  return (
    <ChatView
      messages={messages}
      media={media}
      meSender={config.meSender}
      baseConfig={baseConfig}
      settings={settings}
      skin={skin.skinId}
      paletteId={skin.paletteId}
      carriedThemes={NO_THEMES}
      participants={NO_PARTICIPANTS}
      onSettings={update}
    />
  );
}
