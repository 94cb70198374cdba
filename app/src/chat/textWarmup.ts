// The first time the page lays out text in a font it has not used yet, the engine looks the font up
// (with fontconfig on Linux), and again for the fallback font of each kind of glyph the font lacks:
// about 60 ms for the chat's texts, which fell into the frame that showed a chat's first rows. So,
// before any chat is shown, the page lays out a hidden sample of each of the chat's text styles while
// it is idle, one style a task; the engine keeps the fonts it found.
import { soon } from './soon';

/** The chat's text styles, each with a letter beyond ASCII and the glyphs of its buttons and emoji. */
const SAMPLES = [
  '<div class="chat-header"><button class="hbtn back">←</button><div class="avatar">A</div>'
    + '<div class="chat-title"><div class="name">Añ ❤️</div><div class="subtitle">añ</div></div>'
    + '<button class="hbtn">🔍📅ℹ️⚙</button></div>',
  '<div class="date-sep"><span>1 añ</span></div><div class="system"><span>añ ❤️</span></div>',
  '<div class="row in"><div class="bubble in"><div class="sender-name">Añ</div>'
    + '<div class="text"><span>Añ ❤️😂👍 <a>a</a> <mark>a</mark></span></div>'
    + '<div class="meta"><span class="edited">añ</span><span class="time">00:00</span></div></div></div>',
  '<a class="file-chip">añ</a><div class="media-missing">añ</div>'
    + '<div class="audio"><button class="audio-btn">▶❚</button><div class="audio-time">0:00</div><button class="audio-speed">1×</button></div>',
  '<div class="searchbar"><input value="añ ❤️"><span class="search-count">1/2</span><button class="search-nav">▲▼</button></div>',
];

/** Lays out each sample in a task of its own, unless a chat is already shown (its fonts are then found). */
export function warmChatText(): void {
  let next = 0;
  const layOut = () => {
    if (next === SAMPLES.length || document.querySelector('.chat')) return;
    const sample = document.createElement('div');
    sample.className = 'chat';
    sample.setAttribute('aria-hidden', 'true');
    sample.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none';
    sample.innerHTML = SAMPLES[next++];
    document.body.appendChild(sample);
    // Reading its size lays it out now, which is when the fonts are looked up.
    void sample.offsetHeight;
    sample.remove();
    soon(layOut);
  };
  soon(layOut);
}
