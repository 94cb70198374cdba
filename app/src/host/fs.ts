// Scoped file access: relative paths lie in the app's local data folder.
import { invoke } from './invoke';

export function exists(path: string): Promise<boolean> {
  return invoke<boolean>('fs.exists', { path });
}

export function readTextFile(path: string): Promise<string> {
  return invoke<string>('fs.read_text_file', { path });
}

export async function writeTextFile(path: string, contents: string): Promise<void> {
  await invoke<null>('fs.write_text_file', { path, contents });
}

export async function readFile(path: string): Promise<Uint8Array> {
  return fromBase64(await invoke<string>('fs.read_file', { path }));
}

export async function writeFile(path: string, data: Uint8Array): Promise<void> {
  await invoke<null>('fs.write_file', { path, data: toBase64(data) });
}

export async function mkdir(path: string, recursive: boolean): Promise<void> {
  await invoke<null>('fs.mkdir', { path, recursive });
}

export async function copyFile(from: string, to: string): Promise<void> {
  await invoke<null>('fs.copy_file', { from, to });
}

export async function remove(path: string): Promise<void> {
  await invoke<null>('fs.remove', { path });
}

// The bridge carries bytes as base64 text. Built in slices so that large files do not overflow
// the argument list of String.fromCharCode.
const SLICE = 0x8000;

export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let start = 0; start < bytes.length; start += SLICE) {
    binary += String.fromCharCode(...bytes.subarray(start, start + SLICE));
  }
  return btoa(binary);
}

export function fromBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
