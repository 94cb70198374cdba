// Saving and copying the exported insights: the desktop host saves through its own save dialog,
// a browser downloads the file.
import { hasHostBridge } from '../host/environment';

/** Saves `contents` as a CSV file; false when the user cancelled the dialog. */
export async function saveCsv(name: string, contents: string): Promise<boolean> {
  if (hasHostBridge()) {
    const [{ saveFile }, { writeTextFile }] = await Promise.all([import('../host/dialog'), import('../host/fs')]);
    const path = await saveFile([{ name: 'CSV', extensions: ['csv'] }], name);
    if (typeof path !== 'string') return false;
    await writeTextFile(path, contents);
    return true;
  }
  const url = URL.createObjectURL(new Blob([contents], { type: 'text/csv;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // The download has taken its copy once the click has been handled.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
  return true;
}

/** Puts text on the clipboard, through the older copy command where the clipboard interface is missing or refused. */
export async function copyText(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    return;
  } catch {
    // Falls through to the copy command.
  }
  const field = document.createElement('textarea');
  field.value = text;
  field.setAttribute('readonly', '');
  field.style.position = 'fixed';
  field.style.opacity = '0';
  document.body.append(field);
  field.select();
  const copied = document.execCommand('copy');
  field.remove();
  if (!copied) throw new Error('copy refused');
}

/** A file name from the chat's title: letters, digits and a few safe marks only. */
export function exportFileName(title: string): string {
  const base = title.normalize('NFC').replace(/[^\p{L}\p{N} _-]+/gu, '').trim().replace(/\s+/g, '-');
  return `${base || 'chat'}-insights.csv`;
}
