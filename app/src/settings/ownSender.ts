// Which participant is "me", and the chat title that follows from it.

export interface MeSenderInput {
  savedMeSender?: unknown;
  manifestMeSender: string;
  participants: readonly string[];
}

export function resolveMeSender({ savedMeSender, manifestMeSender, participants }: MeSenderInput): string {
  return typeof savedMeSender === 'string' && savedMeSender !== '' && participants.includes(savedMeSender)
    ? savedMeSender
    : manifestMeSender;
}

export interface TitleInput {
  manifestTitle: string;
  manifestDisplayName: string;
  participants: readonly string[];
  activeMeSender: string;
}

/** A two-person chat is named after the other person unless the manifest gives its own title. */
export function resolveTitle({ manifestTitle, manifestDisplayName, participants, activeMeSender }: TitleInput): string {
  if (manifestTitle !== manifestDisplayName) return manifestTitle;
  if (participants.length === 2) return participants.find((name) => name !== activeMeSender) ?? manifestDisplayName;
  return manifestDisplayName;
}
