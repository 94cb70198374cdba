// The records a memory is made of (manifest, chat document, message, attachment) and the small
// rules every reader of them shares. Producers always supply the required fields; the page
// validates nothing.

export type Locale = 'es' | 'en';

/** Local wall-clock time "YYYY-MM-DDTHH:MM:SS"; only ever sliced and compared as text. */
export type Timestamp = string;

export type MessageKind = 'system' | 'text' | 'media';

export type AttachmentKind = 'image' | 'sticker' | 'audio' | 'video' | 'vcard' | 'document' | 'unknown';

export interface Attachment {
  fileName: string;
  mediaKey: string | null;
  kind: AttachmentKind;
  omitted: boolean;
  /** A document's name when the export gives it beside a left-out file. */
  title?: string;
  /** Media sent to be viewed once: the export never carries it. */
  viewOnce?: boolean;
}

/** A place shared in the chat: a pin, or a named place. */
export interface SharedLocation {
  lat: number;
  lng: number;
  name?: string;
  url: string;
}

export interface PollOption {
  text: string;
  votes: number;
}

export interface Poll {
  question: string;
  options: PollOption[];
}

export interface CallRecord {
  media: 'voice' | 'video';
  missed: boolean;
  group: boolean;
}

export interface Message {
  id: number | string;
  ts: Timestamp;
  sender: string | null;
  kind: MessageKind;
  text?: string;
  attachment?: Attachment;
  edited?: boolean;
  raw?: string;
  /** A message its sender deleted: kind "text", no `text`. */
  deleted?: boolean;
  location?: SharedLocation;
  poll?: Poll;
  call?: CallRecord;
  /** The export's "Waiting for this message": its text never reached the phone. */
  waiting?: boolean;
}

export interface ChatDocument {
  messages: Message[];
}

export interface DateRange {
  from: string;
  to: string;
}

export interface Manifest {
  title: string;
  displayName: string;
  meSender: string;
  participants: string[];
  skin?: string;
  dateRange?: DateRange;
  [other: string]: unknown;
}

export type Appearance = 'light' | 'dark';

export interface PaletteRecord {
  id: string;
  label: string;
  appearance: Appearance;
  colors: Record<string, string>;
  doodleOpacity: number;
}

export interface SceneRecord {
  html: string;
  css: string;
}

/** A carried theme as the host validated it; the built-in skins have the same shape. */
export interface ThemeDescriptor {
  id: string;
  label: string;
  hint: string;
  palettes: PaletteRecord[];
  defaultPalette: string;
  metrics: Record<string, number>;
  scene: SceneRecord | null;
}

/** What both open commands return. */
export interface OpenResult {
  id: string;
  manifest: Manifest;
  chat: ChatDocument;
  media: string[];
  themes: ThemeDescriptor[];
  /** Present when the chat's messages are still arriving, appended in place to `chat.messages`. */
  arrival?: MessageArrival;
}

/** A list of messages that grows in place, oldest first, until it is complete. */
export interface MessageArrival {
  /** Whether every message is in the list, or no more will come. */
  readonly complete: boolean;
  /** Whether it ended before `total` because a piece failed or came empty. */
  readonly cutShort: boolean;
  /** How many messages the list holds once complete. */
  readonly total: number;
  /**
   * Calls `callback` once, as soon as the list holds more than `length` messages or is complete
   * (at once when it already does); returns a function that cancels the wait.
   */
  whenBeyond: (length: number, callback: () => void) => () => void;
}

/** Finds the files a conversation refers to: the host's scheme, an imported export or a pre-built page's folder. */
export interface MediaResolver {
  has(fileName: string): boolean;
  url(fileName: string): string | undefined;
}

/** The chat's defaults handed to the chat view. */
export interface BaseConfig {
  title: string;
  subtitle?: string;
  dedication?: string;
  /** Carried along for the chat's tools; the view itself takes the own sender as its own input. */
  meSender?: string;
  /** A built-in skin the memory asks for, when it names one. */
  defaultSkin?: string;
}

/** What the user changed for one memory (or for the stand-alone page). */
export interface ViewerSettings {
  displayName?: string;
  subtitle?: string;
  showDedication?: boolean;
  skin?: string;
  palette?: string;
  meSender?: string;
}

const KIND_BY_EXTENSION = new Map<string, AttachmentKind>(Object.entries({
  jpg: 'image', jpeg: 'image', png: 'image', gif: 'image', heic: 'image', bmp: 'image',
  webp: 'sticker',
  opus: 'audio', mp3: 'audio', m4a: 'audio', aac: 'audio', ogg: 'audio', wav: 'audio',
  mp4: 'video', mov: 'video', '3gp': 'video', mkv: 'video',
  vcf: 'vcard',
  pdf: 'document', doc: 'document', docx: 'document', xls: 'document', xlsx: 'document',
  ppt: 'document', pptx: 'document', txt: 'document', zip: 'document',
} satisfies Record<string, AttachmentKind>));

/** Text after the last "." (the whole name when there is none), as written. */
function extensionAsWritten(fileName: string): string {
  return fileName.slice(fileName.lastIndexOf('.') + 1);
}

/** Text after the last "." (the whole name when there is none), lower-cased. */
export function extensionOf(fileName: string): string {
  return extensionAsWritten(fileName).toLowerCase();
}

const LONGEST_EXTENSION = Math.max(...[...KIND_BY_EXTENSION.keys()].map((extension) => extension.length));

// Extensions are ASCII, at most four characters: packed seven bits a character, last one first, into a
// small integer. Looking one up then cuts out, lower-cases and hashes no string for each attachment.
const packedExtension = (extension: string) =>
  [...extension].reduceRight((key, char) => key * 0x80 + char.charCodeAt(0), 0);
const KIND_BY_PACKED = new Map<number, AttachmentKind>([...KIND_BY_EXTENSION].map(([extension, kind]) => [packedExtension(extension), kind]));

export function kindOfFileName(fileName: string): AttachmentKind {
  let key = 0;
  for (let i = fileName.length - 1, taken = 0; i >= 0; i--, taken++) {
    let code = fileName.charCodeAt(i);
    if (code === 0x2e /* "." */) return KIND_BY_PACKED.get(key) ?? 'unknown';
    // Lower-casing never makes a text shorter, so an extension longer than every known one is none of them.
    if (taken === LONGEST_EXTENSION) return 'unknown';
    // A character outside ASCII may still lower-case to one of an extension's.
    if (code >= 0x80) return KIND_BY_EXTENSION.get(extensionOf(fileName)) ?? 'unknown';
    if (code >= 0x41 && code <= 0x5a) code |= 0x20;
    key = key * 0x80 + code;
  }
  return KIND_BY_PACKED.get(key) ?? 'unknown';
}

/** A message is the user's own when its sender and the own sender match, trimmed and lower-cased. */
export function isOwnMessage(sender: string | null, meSender: string): boolean {
  return (sender ?? '').trim().toLowerCase() === meSender.trim().toLowerCase();
}

export function dayKey(ts: Timestamp): string {
  return ts.slice(0, 10);
}

/** `dayKey(ts) === day`, without making a string: whole conversations are walked with it. */
export function isOnDay(ts: Timestamp, day: string): boolean {
  return ts.startsWith(day) && (day.length === 10 || ts.length === day.length);
}

export function timeOfDay(ts: Timestamp): string {
  return ts.slice(11, 16);
}
