import type { Locale, MediaResolver, Message } from '../records';
import { timeOfDay } from '../records';
import { translate } from '../i18n/catalogue';
import { AttachmentView } from './AttachmentView';
import { MessageText } from './MessageText';

interface Props {
  msg: Message;
  media: MediaResolver;
  mine: boolean;
  domId: string;
  locale: Locale;
  onOpenImage: (url: string) => void;
}

/** One message: a centred system notice, or a row on its side holding the bubble. */
export function MessageBubble({ msg, media, mine, domId, locale, onOpenImage }: Props) {
  if (msg.kind === 'system') {
    return <div class="system" id={domId}><span>{msg.text ?? ''}</span></div>;
  }
  const side = mine ? 'out' : 'in';
  const att = msg.attachment;
  return (
    <div class={`row ${side}`} id={domId}>
      <div class={att?.kind === 'sticker' ? `bubble ${side} sticker` : `bubble ${side}`}>
        {att && <AttachmentView att={att} media={media} locale={locale} onOpenImage={onOpenImage} />}
        {msg.text ? <MessageText text={msg.text} /> : null}
        <div class="meta">
          {msg.edited && <span class="edited">{translate(locale, 'chat.edited')}</span>}
          <span class="time">{timeOfDay(msg.ts)}</span>
        </div>
      </div>
    </div>
  );
}
