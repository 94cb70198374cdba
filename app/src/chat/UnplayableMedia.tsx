import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';
import { linkableMediaUrl } from '../library/mediaResolver';
import { useLoadableUrl } from '../media/useLoadableUrl';

interface Props {
  url: string;
  fileName: string;
  locale: Locale;
}

/** What a voice note or video that the engine cannot play shows instead: its name and a way to keep it. */
export function UnplayableMedia({ url, fileName, locale }: Props) {
  const saved = useLoadableUrl(linkableMediaUrl(url));
  return (
    <div class="media-unplayable">
      <span class="media-unplayable-icon" aria-hidden="true">⚠</span>
      <div class="media-unplayable-body">
        <div class="media-unplayable-text">{translate(locale, 'media.unplayable')}</div>
        <div class="media-unplayable-name">{fileName}</div>
        <a class="media-save" href={saved} download={fileName}>{translate(locale, 'media.save')}</a>
      </div>
    </div>
  );
}
