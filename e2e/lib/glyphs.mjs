// Whether the page has a face for each script a chat may be written in. A character no installed
// face holds is drawn as the missing-glyph box, the same picture for every such character; a
// character is judged boxed when it draws exactly as an unassigned code point does.
// `boxedCharacters` runs inside the page (WebDriver's executeScript or Playwright's evaluate).

/** Everyday text in each script the viewer must show: Chinese, Japanese, Korean, Arabic, Hebrew, Thai, Devanagari. */
export const SCRIPT_SAMPLES = {
  chinese: '你好，我们明天见面吧',
  japanese: 'こんにちは、カタカナもひらがなも',
  korean: '안녕하세요 내일 만나요',
  arabic: 'مرحبا، نراك غدا إن شاء الله',
  hebrew: 'שלום, נתראה מחר בערב!',
  thai: 'สวัสดีครับ พรุ่งนี้เจอกัน',
  devanagari: 'नमस्ते, कल मिलते हैं',
};

/** Code points no face has a glyph for: never assigned. */
export const UNASSIGNED = '\u0378\u0379\u0380\u0381';

/**
 * The characters of `texts` that draw as the missing-glyph box in the font of the element found
 * by `selector`, each text given back with only its boxed characters (empty when all have glyphs).
 * One argument, as Playwright passes one.
 */
export function boxedCharacters({ texts, selector }) {
  const style = getComputedStyle(document.querySelector(selector));
  const canvas = document.createElement('canvas');
  canvas.width = 48;
  canvas.height = 48;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.font = `32px ${style.fontFamily}`;
  context.textBaseline = 'middle';
  context.fillStyle = '#000';
  const picture = (character) => {
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.fillText(character, 6, 24);
    return context.getImageData(0, 0, canvas.width, canvas.height).data.join(',');
  };
  // The reference box, drawn by the same face and size as every character below.
  const box = picture('\u0378');
  return texts.map((text) => [...text].filter((character) => character.trim() !== '' && picture(character) === box).join(''));
}

/**
 * Whether the last character of the text of `selector` stands left of its first, as it does in a
 * line read right to left. One argument, as Playwright passes one.
 */
export function readsRightToLeft({ selector }) {
  const node = document.querySelector(selector).firstChild.firstChild;
  const rectOf = (start) => {
    const range = document.createRange();
    range.setStart(node, start);
    range.setEnd(node, start + 1);
    return range.getBoundingClientRect();
  };
  return rectOf(node.data.length - 1).right <= rectOf(0).left;
}
