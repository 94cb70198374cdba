import type { Locale } from '../records';
import { translate } from '../i18n/catalogue';

/** Distance from the end of the chat, in CSS pixels, beyond which the button shows. */
export const GO_TO_BOTTOM_DISTANCE = 700;

export function isFarFromEnd(body: { scrollHeight: number; scrollTop: number; clientHeight: number }): boolean {
  return body.scrollHeight - body.scrollTop - body.clientHeight > GO_TO_BOTTOM_DISTANCE;
}

interface Props {
  locale: Locale;
  onClick: () => void;
}

export function GoToBottom({ locale, onClick }: Props) {
  return (
    <button type="button" class="fab-down" aria-label={translate(locale, 'chat.go_to_bottom')} onClick={onClick}>
      ↓
    </button>
  );
}
