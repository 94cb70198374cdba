// An in-memory stand-in for the desktop host, for page tests: the bridge commands, a file system
// rooted at the app's local data folder, and memory files whose bytes are their JSON content.
import type { OpenResult } from '../records';
import type { KivoraHost } from './environment';
import { fromBase64, toBase64 } from './fs';

export const FAKE_DATA_DIR = '/data/kivorachat';

export interface FakeMemory {
  manifest: Record<string, unknown>;
  chat?: { messages: unknown[] };
  media?: string[];
  themes?: unknown[];
}

export interface FakeCall {
  cmd: string;
  args: Record<string, unknown>;
}

/** 64-bit FNV-1a as 16 lowercase hexadecimal characters, the host's memory id. */
export function memoryId(bytes: Uint8Array): string {
  let hash = 0xcbf29ce484222325n;
  for (const byte of bytes) {
    hash ^= BigInt(byte);
    hash = (hash * 0x100000001b3n) & 0xffffffffffffffffn;
  }
  return hash.toString(16).padStart(16, '0');
}

export function memoryFileBytes(memory: FakeMemory): Uint8Array {
  return new TextEncoder().encode(JSON.stringify(memory));
}

/** The text the fake host rejects a file with that is not one of its memory files. */
export const BAD_FILE_TEXT = 'llave incorrecta o archivo corrupto';

export class FakeHost implements KivoraHost {
  readonly files = new Map<string, Uint8Array>();
  readonly calls: FakeCall[] = [];
  /** Registry of opened memories, by id. */
  readonly registry = new Set<string>();
  /** Messages of the memories opened in pieces, by id. */
  readonly pieces = new Map<string, unknown[]>();
  nextPickedPath: unknown = null;
  askAnswer = true;
  startupFile: string | null = null;
  /** Commands that fail with the given text instead of running. */
  readonly failing = new Map<string, string>();

  /** Where a path lands: relative paths and absolute ones inside the data folder share one key. */
  key(path: string): string {
    return path.startsWith(`${FAKE_DATA_DIR}/`) ? path.slice(FAKE_DATA_DIR.length + 1) : path;
  }

  putFile(path: string, bytes: Uint8Array | string): void {
    this.files.set(this.key(path), typeof bytes === 'string' ? new TextEncoder().encode(bytes) : bytes);
  }

  text(path: string): string | undefined {
    const bytes = this.files.get(this.key(path));
    return bytes && new TextDecoder().decode(bytes);
  }

  commands(cmd: string): FakeCall[] {
    return this.calls.filter((call) => call.cmd === cmd);
  }

  async invoke(cmd: string, args: Record<string, unknown>): Promise<unknown> {
    this.calls.push({ cmd, args });
    await Promise.resolve();
    const failure = this.failing.get(cmd);
    if (failure !== undefined) throw failure;
    return this.run(cmd, args);
  }

  private read(path: unknown): Uint8Array {
    const bytes = this.files.get(this.key(String(path)));
    if (!bytes) throw `no existe: ${String(path)}`;
    return bytes;
  }

  private open(bytes: Uint8Array): OpenResult {
    let memory: FakeMemory;
    try {
      memory = JSON.parse(new TextDecoder().decode(bytes)) as FakeMemory;
    } catch {
      throw BAD_FILE_TEXT;
    }
    const id = memoryId(bytes);
    this.registry.add(id);
    return {
      id,
      manifest: memory.manifest as unknown as OpenResult['manifest'],
      chat: (memory.chat ?? { messages: [] }) as OpenResult['chat'],
      media: memory.media ?? [],
      themes: (memory.themes ?? []) as OpenResult['themes'],
    };
  }

  private run(cmd: string, args: Record<string, unknown>): unknown {
    switch (cmd) {
      case 'open_kivora':
        return this.open(Uint8Array.from(args.data as number[]));
      case 'open_kivora_path':
        return this.open(this.read(args.path));
      case 'open_kivora_path_in_pieces': {
        const result = this.open(this.read(args.path));
        const messages: unknown = result.chat?.messages;
        if (!Array.isArray(messages)) return { ...result, rest: 0 };
        const first = Number(args.first);
        this.pieces.set(result.id, messages);
        return { ...result, chat: { messages: messages.slice(0, first) }, rest: Math.max(0, messages.length - first) };
      }
      case 'chat_messages': {
        const messages = this.pieces.get(String(args.id));
        if (!messages || !this.registry.has(String(args.id))) throw 'memoria no abierta en partes';
        const from = Number(args.from);
        return messages.slice(from, from + Number(args.count));
      }
      case 'read_export': {
        // A fake export's bytes are the answer itself: {chatFile, text, media} or {refused}.
        try {
          return JSON.parse(new TextDecoder().decode(this.read(args.path))) as unknown;
        } catch (failure) {
          if (typeof failure === 'string') throw failure;
          throw 'no es un archivo ZIP válido';
        }
      }
      case 'open_export_entry': {
        const history = JSON.parse(new TextDecoder().decode(this.read(args.history))) as { messages: unknown[] };
        for (const path of args.exports as string[]) this.read(path);
        const id = String(args.id);
        const first = Number(args.first);
        this.registry.add(id);
        this.pieces.set(id, history.messages);
        return {
          id, manifest: args.manifest, chat: { messages: history.messages.slice(0, first) }, media: [], themes: [],
          rest: Math.max(0, history.messages.length - first),
        };
      }
      case 'media_server_url':
        return null;
      case 'close_kivora':
        this.registry.delete(String(args.id));
        this.pieces.delete(String(args.id));
        return null;
      case 'dialog.open':
        return this.nextPickedPath;
      case 'dialog.ask':
        return this.askAnswer;
      case 'app.startup_file': {
        const path = this.startupFile;
        this.startupFile = null;
        return path;
      }
      case 'fs.exists': {
        const key = this.key(String(args.path));
        return this.files.has(key) || [...this.files.keys()].some((path) => path.startsWith(`${key}/`));
      }
      case 'fs.read_text_file':
        return new TextDecoder().decode(this.read(args.path));
      case 'fs.write_text_file':
        this.putFile(String(args.path), String(args.contents));
        return null;
      case 'fs.read_file':
        return toBase64(this.read(args.path));
      case 'fs.write_file':
        this.putFile(String(args.path), fromBase64(String(args.data)));
        return null;
      case 'fs.mkdir':
        return null;
      case 'fs.copy_file':
        this.putFile(String(args.to), this.read(args.from));
        return null;
      case 'fs.remove': {
        // A folder goes with everything in it.
        const key = this.key(String(args.path));
        const inside = [...this.files.keys()].filter((path) => path.startsWith(`${key}/`));
        if (inside.length === 0) this.read(args.path);
        for (const path of [key, ...inside]) this.files.delete(path);
        return null;
      }
      case 'path.app_local_data_dir':
        return FAKE_DATA_DIR;
      case 'path.join':
        return (args.parts as string[]).join('/');
      default:
        throw `unknown command ${cmd}`;
    }
  }
}

/** Installs a fresh fake as the page's host bridge. */
export function installFakeHost(): FakeHost {
  const host = new FakeHost();
  window.kivoraHost = host;
  return host;
}
