import { isOwnMessage } from '../records';

/** The own-side rule, worked out once per sender rather than once per message. */
export function ownSideOf(meSender: string): (sender: string | null) => boolean {
  const known = new Map<string | null, boolean>();
  return (sender) => {
    let own = known.get(sender);
    if (own === undefined) known.set(sender, (own = isOwnMessage(sender, meSender)));
    return own;
  };
}
