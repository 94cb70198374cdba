// A chat's title from the names its export came under: "WhatsApp Chat with Ana.txt", "Chat de WhatsApp con
// Ana.zip", "WhatsApp Chat - Ana.zip".
const NAMED = /^(?:whatsapp chat with|chat de whatsapp con|whatsapp chat -|chat de whatsapp -)\s*(.+?)(?:\.(?:txt|zip))?$/i;

/** The first name found in `names` (paths or file names, any part of them), else none. */
export function titleFromFileNames(names: readonly string[]): string | undefined {
  for (const name of names) {
    for (const part of name.split(/[/\\]/)) {
      const title = NAMED.exec(part.trim())?.[1]?.trim();
      if (title) return title;
    }
  }
  return undefined;
}
