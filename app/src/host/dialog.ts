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
