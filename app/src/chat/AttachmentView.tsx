import type { Attachment, Locale, MediaResolver } from '../records';
import { translate } from '../i18n/catalogue';
import { AudioPlayer } from './AudioPlayer';
import { VideoAttachment } from './VideoAttachment';

interface Props {
  att: Attachment;
  media: MediaResolver;
  locale: Locale;
  onOpenImage: (url: string) => void;
}

export function AttachmentView({ att, media, locale, onOpenImage }: Props) {
  if (att.omitted) {
    return <div class="media-missing">{`📎 ${translate(locale, 'chat.media_missing')}`}</div>;
  }
  const url = media.has(att.fileName) ? media.url(att.fileName) : undefined;
  if (url === undefined) {
    return <div class="media-missing">{`📎 ${translate(locale, 'chat.file_missing')} ${att.fileName}`}</div>;
  }
  switch (att.kind) {
    case 'image':
      return <img class="photo" src={url} alt="" loading="lazy" onClick={() => onOpenImage(url)} />;
    case 'sticker':
      return <img class="sticker-img" src={url} alt="" loading="lazy" />;
    case 'audio':
      return <AudioPlayer src={url} locale={locale} />;
    case 'video':
      return <VideoAttachment src={url} />;
    case 'vcard':
      return <a class="file-chip" href={url} download={att.fileName}>{`👤 ${att.fileName}`}</a>;
    default:
      return (
        <a class="file-chip" href={url} target="_blank" rel="noopener noreferrer">{`📄 ${att.fileName}`}</a>
      );
  }
}
