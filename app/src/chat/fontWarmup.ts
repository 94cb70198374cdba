// The first chat a page opens costs WebKit a font lookup for each family of the chat's stack that
// the machine lacks, and a fallback search for emoji: some 70 ms, all in the frame that shows the
// first rows. Laying out a sample of a chat's text while the library waits for a click pays for
// them beforehand; the lookups stay cached for the life of the page.

/** Text in the scripts and marks a chat is made of, emoji among them. */
const SAMPLE = '¿Qué tal? ¡Sí! Año niño 12:30 ✓ 😂 😍 👍 🙈 ❤️';
/** Faces the chat draws besides its regular text: names, headings, system messages. */
const FACES = ['', 'font-weight:600', 'font-weight:700', 'font-style:italic'];

let warmed = false;

/** Lays out the sample in the page's own font, out of view, and takes it away again; once per page. */
export function warmChatFonts(): void {
  if (warmed) return;
  warmed = true;
  const sample = document.createElement('div');
  sample.setAttribute('aria-hidden', 'true');
  sample.style.cssText = 'position:fixed;left:-10000px;top:0;white-space:nowrap';
  for (const face of FACES) {
    const line = document.createElement('span');
    line.style.cssText = face;
    line.textContent = SAMPLE;
    sample.appendChild(line);
  }
  document.body.appendChild(sample);
  // Measuring lays the text out now, and every lookup with it.
  sample.getBoundingClientRect();
  sample.remove();
}
