// Who takes part in a conversation, as far as its messages tell.
import type { Message } from '../records';

/** The senders of a conversation's messages, most messages first (ties in order of appearance). */
export function sendersByActivity(messages: readonly Message[]): string[] {
  const counts = new Map<string, number>();
  for (const msg of messages) {
    if (msg.kind === 'system' || !msg.sender) continue;
    counts.set(msg.sender, (counts.get(msg.sender) ?? 0) + 1);
  }
  // Map order is first appearance; a stable sort keeps it among equal counts.
  return [...counts.keys()].sort((a, b) => counts.get(b)! - counts.get(a)!);
}

/** More than two people: the participants when known, otherwise the senders of the messages. */
export function isGroupChat(participants: readonly string[], messages: readonly Message[]): boolean {
  if (participants.length > 0) return participants.length > 2;
  const seen = new Set<string>();
  for (const msg of messages) {
    if (msg.kind === 'system' || !msg.sender) continue;
    seen.add(msg.sender);
    if (seen.size > 2) return true;
  }
  return false;
}
