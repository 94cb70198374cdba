// Functions run inside the desktop app's page by the long-chat benchmark. Each is sent as source text
// through WebDriver, so each one stands alone: no imports, no names from outside.

/** Frame gaps on the idle library screen for `ms` milliseconds: the floor of the frame figures. */
export async function idleGaps(ms) {
  const gaps = [];
  await new Promise((resolve) => {
    let last = 0;
    const start = performance.now();
    const tick = (now) => {
      if (last) gaps.push(now - last);
      last = now;
      if (now - start < ms) requestAnimationFrame(tick);
      else resolve();
    };
    requestAnimationFrame(tick);
  });
  return gaps;
}

/**
 * Clicks the library entry and follows the chat until its last message is in the document:
 * the time of the first frame holding rows, every frame gap from the click on, and the time the
 * list is complete. From the first row on it scrolls down by `step` pixels a frame, as a reader
 * flicking through the start of the chat would.
 */
export async function openAndScroll(lastDomId, step) {
  const entry = document.querySelector('.kv-list li button');
  const gaps = [];
  let firstRows = null;
  let firstRowGapIndex = null;
  // Each change of the scrolled height while the list fills makes WebKit repaint everything in view.
  let heightChanges = 0;
  let clickMs = 0;
  let height = 0;
  return new Promise((resolve, reject) => {
    let last = 0;
    const start = performance.now();
    const tick = (now) => {
      if (now - start > 120000) {
        reject(new Error(`the chat was not complete after two minutes (${document.querySelectorAll('.row').length} rows)`));
        return;
      }
      gaps.push(now - (last || start));
      last = now;
      const body = document.querySelector('.chat-body');
      const rows = body && body.querySelector('.row, .system');
      if (body && body.scrollHeight !== height) {
        height = body.scrollHeight;
        heightChanges++;
      }
      if (rows && firstRows === null) {
        firstRowGapIndex = gaps.length;
        // The rows were in the document as this frame began: they are on screen once it is painted.
        setTimeout(() => {
          firstRows = performance.now() - start;
        }, 0);
      } else if (rows) {
        body.scrollTop += step;
      }
      if (document.getElementById(lastDomId)) {
        setTimeout(() => {
          const complete = performance.now() - start;
          resolve({ firstRows: firstRows ?? complete, complete, gaps, firstRowGapIndex, heightChanges, clickMs });
        }, 0);
        return;
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    const clicked = performance.now();
    entry.click();
    clickMs = performance.now() - clicked;
  });
}

/**
 * Frame gaps while the complete list is scrolled from its first row by `step` pixels a frame for
 * `count` frames: the engine's own cost of scrolling these rows, with nothing else going on.
 */
export async function scrollGaps(count, step) {
  const body = document.querySelector('.chat-body');
  body.scrollTop = 0;
  const gaps = [];
  await new Promise((resolve) => {
    let last = 0;
    let settle = 3;
    const tick = (now) => {
      if (settle > 0) settle--;
      else {
        if (last) gaps.push(now - last);
        body.scrollTop += step;
      }
      last = settle > 0 ? 0 : now;
      if (gaps.length < count) requestAnimationFrame(tick);
      else resolve();
    };
    requestAnimationFrame(tick);
  });
  return gaps;
}

/**
 * The floor of the frame figures while the list fills: in the same chat screen, the complete
 * list's own blocks but the first few are taken out, then put back at the pace the fill had (all
 * of them over `frames` frames, a share after each frame) while the list is scrolled from its
 * first row by `step` pixels a frame, as during the fill. Nothing of the app builds or draws
 * anything meanwhile: this is the engine's cost of a list of this size growing in view.
 */
export async function refillGaps(frames, step) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const body = document.querySelector('.chat-body');
  const list = document.querySelector('.messages');
  // As the fill does, the list keeps the height it ends with, so the scrolled height stays put.
  list.style.minHeight = `${list.offsetHeight}px`;
  const blocks = [...list.children];
  const kept = 3;
  const taken = document.createDocumentFragment();
  for (const block of blocks.slice(kept)) taken.appendChild(block);
  const perFrame = Math.ceil((blocks.length - kept) / Math.max(1, frames));
  body.scrollTop = 0;
  for (let i = 0; i < 3; i++) await frame();
  let next = kept;
  const gaps = [];
  await new Promise((resolve) => {
    let last = 0;
    const tick = (now) => {
      if (last) gaps.push(now - last);
      last = now;
      body.scrollTop += step;
      if (next >= blocks.length) {
        resolve();
        return;
      }
      requestAnimationFrame(tick);
      setTimeout(() => {
        const more = document.createDocumentFragment();
        for (let k = 0; k < perFrame && next < blocks.length; k++) more.appendChild(blocks[next++]);
        list.appendChild(more);
      }, 0);
    };
    requestAnimationFrame(tick);
  });
  list.style.minHeight = '';
  return { gaps, perFrame };
}

/** Waits until no frame gap has exceeded 50 ms for a whole second (background work done), at most `limit` ms. */
export async function settled(limit) {
  return new Promise((resolve) => {
    const start = performance.now();
    let last = start;
    let quietSince = start;
    const tick = (now) => {
      if (now - last > 50) quietSince = now;
      last = now;
      if (now - quietSince >= 1000 || now - start > limit) resolve(now - start);
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

/**
 * Types each query into the search bar with the reader at the end of the chat, and times it from the
 * change to the next frame, checking that the first hit is flashed and that the chat then scrolls to it; then the
 * engine's own smooth jump and class change on the same element, from the same place (a floor counted only
 * where the view then moved), and a frame with nothing to do from there. The hit
 * finding alone is read from the page's performance entry. `textsPath` holds every message's text,
 * joined by U+FFFF, for the floor of the hit finding.
 */
export async function typing(queries, measureName, textsPath) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)));
  const frames = async (n) => {
    for (let i = 0; i < n; i++) await frame();
  };
  const body = document.querySelector('.chat-body');
  // As the reader's own scrolling does, the wheel ends any correction the app still runs after a jump.
  const toEnd = async () => {
    body.dispatchEvent(new WheelEvent('wheel', { bubbles: true }));
    body.scrollTop = body.scrollHeight;
    await frames(3);
  };
  // When the view first shows a jump begun at `began` from scroll position `from`, given the end of
  // the frame after it: the end of the first frame after which it has moved (a smooth scroll begun
  // with a frame shows its first step in the frame after), or null.
  const movedAfter = async (from, began, ended) => {
    for (let i = 0; i < 6; i++) {
      if (body.scrollTop !== from) return ended - began;
      ended = await frame();
    }
    return body.scrollTop !== from ? ended - began : null;
  };
  document.querySelector('.header-actions .hbtn').click();
  await frames(2);
  const field = document.querySelector('.searchbar input');
  const rounds = [];
  for (const query of queries) {
    for (const el of document.querySelectorAll('.flash')) el.classList.remove('flash');
    await toEnd();
    const before = body.scrollTop;
    const start = performance.now();
    field.value = query;
    field.dispatchEvent(new Event('input', { bubbles: true }));
    // Where the keystroke's time goes: its event handler, then the view's render (queued behind it), then the frame.
    const handled = performance.now() - start;
    await new Promise((resolve) => setTimeout(resolve, 0));
    const rendered = performance.now() - start;
    let frameStart = 0;
    requestAnimationFrame(() => {
      frameStart = performance.now() - start;
    });
    const keystroke = (await frame()) - start;
    const flashed = document.querySelector('.flash');
    const movedAt = await movedAfter(before, start, start + keystroke);
    const moved = movedAt !== null;
    const [entry] = performance.getEntriesByName(measureName);
    const finding = entry ? entry.duration : null;
    if (!flashed) {
      rounds.push({ query, keystroke, handled, rendered, frameStart, finding, floor: null, idleFrame: null, flashed: false, moved, movedAt, floorMovedAt: null });
      continue;
    }
    // Let the jump land and the ring end before the floor starts from the end again.
    await frames(90);
    flashed.classList.remove('flash');
    await toEnd();
    // Once the view left it, the hit's day block was put back to sleep, its rows out of rendering:
    // the engine's jump then goes to the block, the hit's nearest box, the same far jump to its day.
    const block = flashed.closest('.day-block');
    // From the same place, a frame with nothing to do, for reference.
    const idleStart = performance.now();
    const idleFrame = (await frame()) - idleStart;
    const floorBefore = body.scrollTop;
    const floorStart = performance.now();
    (flashed.getClientRects().length ? flashed : block).scrollIntoView({ behavior: 'smooth', block: 'center' });
    flashed.classList.add('flash');
    const floorEnd = await frame();
    const floorMovedAt = await movedAfter(floorBefore, floorStart, floorEnd);
    const floor = floorMovedAt !== null ? floorEnd - floorStart : null;
    await frames(60);
    flashed.classList.remove('flash');
    rounds.push({ query, keystroke, handled, rendered, frameStart, finding, floor, idleFrame, flashed: true, moved, movedAt, floorMovedAt, id: flashed.id });
  }
  document.querySelector('.search-close').click();
  await frames(2);
  // The floor of the hit finding: the engine's own scan for every occurrence of each folded query
  // in one string of all the texts, folded and joined the same way. After the keystrokes, so that
  // the collection of its hundred megabytes of strings falls on none of them.
  const fold = (text) => text.normalize('NFD').replace(/\p{Diacritic}/gu, '').toLowerCase();
  const joined = fold(await window.kivoraHost.invoke('fs.read_text_file', { path: textsPath }));
  const scans = queries.map((query) => {
    const needle = fold(query);
    const start = performance.now();
    let found = 0;
    for (let at = joined.indexOf(needle); at >= 0; at = joined.indexOf(needle, at + needle.length)) found++;
    return { ms: performance.now() - start, found };
  });
  rounds.forEach((round, i) => Object.assign(round, { scan: scans[i].ms, scanFound: scans[i].found }));
  // As text: the driver fails to read some of the figures back as numbers.
  return JSON.stringify(rounds);
}

/**
 * The list's markup as a static page holds it, every block awake, written to a file of the app's
 * data folder: the rows drawn so far, and the id-only elements of the messages far from view.
 */
export async function saveMarkup(path) {
  const copy = document.querySelector('.messages').cloneNode(true);
  for (const block of copy.querySelectorAll('.day-block.asleep')) block.classList.remove('asleep');
  copy.style.minHeight = '';
  await window.kivoraHost.invoke('fs.write_text_file', { path, contents: copy.outerHTML });
  return copy.childElementCount;
}

/** The floor of the complete list: the saved markup put into a chat body of the same stylesheet at once. */
export async function staticPage(path) {
  const html = await window.kivoraHost.invoke('fs.read_text_file', { path });
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)));
  const holder = document.createElement('div');
  holder.className = 'chat';
  holder.style.cssText = 'position:fixed;inset:0';
  holder.innerHTML = '<div class="chat-body"></div>';
  document.body.replaceChildren(holder);
  await frame();
  await frame();
  const start = performance.now();
  holder.firstChild.innerHTML = html;
  return (await frame()) - start;
}

/** The floor of the memory figure: the open result alone, parsed by the bridge and kept in a plain page. */
export async function keepOpenResult(path) {
  window.keptOpenResult = await window.kivoraHost.invoke('open_kivora_path', { path });
  return window.keptOpenResult.chat.messages.length;
}

/**
 * Adds to the kept open result an element carrying only an id for each of `count` messages, in
 * hidden day-sized holders, as the list keeps messages far from view: the least the list's
 * every-message-in-the-document costs the engine, without any code of the app.
 */
export function keepIdElements(count) {
  const holder = document.createElement('div');
  holder.style.display = 'none';
  document.body.appendChild(holder);
  const perDay = Math.ceil(count / 2190);
  for (let start = 0; start < count; start += perDay) {
    let markup = '';
    for (let i = start; i < Math.min(count, start + perDay); i++) markup += `<div id="m${i}"></div>`;
    const day = document.createElement('div');
    day.insertAdjacentHTML('beforeend', markup);
    holder.appendChild(day);
  }
  return holder.getElementsByTagName('div').length;
}
