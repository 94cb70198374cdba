// The host's file dialog and yes/no question.
import { invoke } from './invoke';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

/** The picked path, or null when the user cancelled. */
export function openFile(filters: DialogFilter[]): Promise<unknown> {
  return invoke<unknown>('dialog.open', { filters });
}

/** A modal yes/no question; true when the user said yes. */
export async function ask(message: string, title?: string): Promise<boolean> {
  const args: Record<string, unknown> = { message };
  if (title !== undefined) args.title = title;
  return (await invoke<unknown>('dialog.ask', args)) === true;
}

/** A path chosen to save a new file under, or null when the user cancelled; that path may then be written. */
export function saveFile(filters: DialogFilter[], defaultName: string): Promise<unknown> {
  return invoke<unknown>('dialog.save', { filters, defaultName });
}
