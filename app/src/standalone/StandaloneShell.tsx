// The page without the desktop host: a pre-built conversation behind its welcome card, or an imported export.
import { useMemo, useState } from 'preact/hooks';
import { ChatView, type ChatViewProps } from '../chat/ChatView';
import type { ImportResult } from '../import/exportArchive';
import { chatTitleOf } from '../import/exportTitle';
import type { BaseConfig, MediaResolver, Message } from '../records';
import { useGlobalSettings } from '../settings/useSettings';
import { systemPrefersDark, useAppliedSkin } from '../skins/applySkin';
import { chooseStandaloneSkin } from '../skins/choose';
import { sendersByActivity } from '../chat/senders';
import { exporterOf, monthRange } from './importedChat';
import { ImportScreen } from './ImportScreen';
import { MeSenderPrompt } from './MeSenderPrompt';
import { BUILTIN_PAGE_CONFIG, prebuiltMediaResolver, readPrebuiltPage } from './pageConfig';
import { WelcomeCard } from './WelcomeCard';
import { printBookMaker } from '../book/printBookMaker';

const NO_THEMES: never[] = [];
const NO_PARTICIPANTS: string[] = [];
/** The stand-alone page shows its texts in Spanish. */
const LOCALE = 'es';

/** An imported export with what the page works out from it once. */
interface Imported {
  result: ImportResult;
  senders: string[];
  suggested: string | undefined;
  subtitle: string | undefined;
  /** The chat's name from the export's file names, when they carry it. */
  title: string | null;
}

function importedFrom(result: ImportResult): Imported {
  const senders = sendersByActivity(result.parse.messages);
  return {
    result,
    senders,
    suggested: exporterOf(senders, result.names),
    subtitle: monthRange(result.parse.messages, LOCALE),
    title: chatTitleOf(result.names),
  };
}

export function StandaloneShell() {
  const [prebuilt] = useState(() => readPrebuiltPage());
  const { settings, update } = useGlobalSettings();
  const [imported, setImported] = useState<Imported | null>(null);
  const [asking, setAsking] = useState(false);
  const [entered, setEntered] = useState(false);

  const config = prebuilt?.config ?? BUILTIN_PAGE_CONFIG;
  const skin = chooseStandaloneSkin({ settings, defaultSkin: config.defaultSkin, prefersDark: systemPrefersDark() });
  useAppliedSkin(skin.skinId, skin.skin, skin.paletteId);

  const prebuiltMedia = useMemo(() => prebuilt && prebuiltMediaResolver(prebuilt.mediaFiles), [prebuilt]);
  const baseConfig = useMemo<BaseConfig>(
    () => ({ title: imported?.title ?? config.title, subtitle: imported ? imported.subtitle : config.subtitle, dedication: config.dedication }),
    [config, imported],
  );

  let messages: Message[];
  let media: MediaResolver;
  let meSender = config.meSender;
  let participants = NO_PARTICIPANTS;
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
    messages = imported.result.parse.messages;
    media = imported.result.media;
    participants = imported.senders;
    // The saved answer when it names one of this export's senders (or none of them), else the guess.
    const saved = settings.meSender;
    meSender = typeof saved === 'string' && (saved === '' || participants.includes(saved)) ? saved : imported.suggested ?? '';
  } else {
    const onLoaded = (result: ImportResult) => {
      const next = importedFrom(result);
      setImported(next);
      const saved = settings.meSender;
      setAsking(next.senders.length > 0 && !(typeof saved === 'string' && next.senders.includes(saved)));
    };
    return <ImportScreen onLoaded={onLoaded} />;
  }

  return (
    <>
    <StandaloneChat
      messages={messages}
      media={media}
      meSender={meSender}
      baseConfig={baseConfig}
      settings={settings}
      skin={skin.skinId}
      paletteId={skin.paletteId}
      participants={participants}
      onSettings={update}
    />
    {asking && imported && (
      <MeSenderPrompt
        senders={imported.senders}
        suggested={imported.suggested}
        locale={LOCALE}
        onAnswer={(answer) => {
          update({ meSender: answer });
          setAsking(false);
        }}
      />
    )}
    </>
  );
}

type StandaloneChatProps = Omit<ChatViewProps, 'carriedThemes' | 'bookMaker'>;

/** The chat view of the page, whose books are printed by the browser from the chat's own messages and media. */
function StandaloneChat(props: StandaloneChatProps) {
  const { messages, media, participants } = props;
  const bookMaker = useMemo(() => printBookMaker({ messages, media, participants }), [messages, media, participants]);
  return <ChatView {...props} carriedThemes={NO_THEMES} bookMaker={bookMaker} />;
}
