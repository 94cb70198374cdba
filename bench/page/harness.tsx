// The benchmark's page: mounts the real chat view (or, for the floor, the same markup as static
// HTML) and measures it from inside the engine. Driven by run.mjs; not part of the product.
import '../../app/src/styles/index.css';
import { render } from 'preact';
import { ChatView } from '../../app/src/chat/ChatView';
import type { MediaResolver, Message } from '../../app/src/records';
import { generateConversation } from './generate';

const media: MediaResolver = {
  has: (name) => !name.startsWith('documento-9'),
  // The desktop scheme: images try to load it, audio and video fetch it only when shown or played.
  url: (name) => `kivora://localhost/0123456789abcdef/${encodeURIComponent(name)}`,
};

/** Resolves after the next frame has been produced (rAF, then the task after it). */
function nextFrame(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)));
}

/** Longest main-thread task seen from now on: long-task entries where supported, else frame gaps. */
function watchTasks(): { source: string; stop: () => number } {
  let longest = 0;
  if (PerformanceObserver.supportedEntryTypes?.includes('longtask')) {
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
    });
    observer.observe({ type: 'longtask' });
    return {
      source: 'long tasks',
      stop: () => {
        observer.disconnect();
        return longest;
      },
    };
  }
  let last = performance.now();
  let running = true;
  const tick = (now: number) => {
    longest = Math.max(longest, now - last);
    last = now;
    if (running) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  return {
    source: 'longest frame gap',
    stop: () => {
      running = false;
      return longest;
    },
  };
}

/**
 * Main-thread work of one action in the frame it lands in: the action runs at the start of a frame,
 * in an animation-frame callback, and the clock stops at the first task after that frame's style,
 * layout and paint. Unlike the time to the next frame, it leaves out the wait for the frame clock.
 */
function frameWork(action: () => void): Promise<number> {
  return new Promise((resolve) =>
    requestAnimationFrame(() => {
      const start = performance.now();
      action();
      setTimeout(() => resolve(performance.now() - start), 0);
    }),
  );
}

/** Times `action` to the next frame on even rounds and by its work in its frame on odd ones. */
async function timeRound(round: number, action: () => void, times: { toFrame: number[]; work: number[] }) {
  if (round % 2 === 0) {
    const start = performance.now();
    action();
    times.toFrame.push((await nextFrame()) - start);
  } else {
    times.work.push(await frameWork(action));
  }
}

/** Median work of a frame that adds one character to the chat's title: the least a keystroke's frame costs. */
async function titleChange(app: Element): Promise<number> {
  const title = app.querySelector('.chat-title .name')!;
  const work: number[] = [];
  for (let k = 0; k < 13; k++) {
    work.push(await frameWork(() => title.append('.')));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return median(work);
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

let messages: Message[] = [];

async function product(count: number) {
  messages = generateConversation(count);
  const app = document.getElementById('app')!;
  // The list is complete once the last message is in it.
  const lastId = `m${messages[messages.length - 1].id}`;
  const filled = (list: Element) => list.ownerDocument.getElementById(lastId) !== null;
  await nextFrame();
  const start = performance.now();
  render(
    <ChatView messages={messages} media={media} meSender="Luis" baseConfig={{ title: 'Ana' }} settings={{}}
      locale="es" skin="classic" carriedThemes={[]} participants={['Ana', 'Luis']} onSettings={() => {}}
      onBack={() => {}} />,
    app,
  );
  const firstPaint = (await nextFrame()) - start;
  const tasks = watchTasks();
  const list = app.querySelector('.messages')!;
  await new Promise<void>((resolve) => {
    if (filled(list)) resolve();
    const observer = new MutationObserver(() => {
      if (filled(list)) {
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(list, { childList: true });
  });
  const complete = (await nextFrame()) - start;
  // Let the search index fold its texts in the background before typing.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const longestTask = tasks.stop();
  return { firstPaint, complete, longestTask, taskSource: tasks.source, rows: app.querySelectorAll('.row, .system').length };
}

async function typing() {
  const app = document.getElementById('app')!;
  (app.querySelector('.header-actions .hbtn') as HTMLButtonElement).click();
  await nextFrame();
  const field = app.querySelector('.searchbar input') as HTMLInputElement;
  const times: number[] = [];
  const work: number[] = [];
  const type = (query: string) => {
    field.value = query;
    field.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const queries = ['ca', 'caf', 'café', 'ca', 'can', 'canc', 'canci', 'ma', 'mañ', 'mañana', 'te', 'te q', 'te qu'];
  for (const query of queries) {
    const start = performance.now();
    type(query);
    times.push((await nextFrame()) - start);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  for (const query of queries) {
    // The same query again would find nothing new to do.
    type('');
    await new Promise((resolve) => setTimeout(resolve, 50));
    work.push(await frameWork(() => type(query)));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  (app.querySelector('.search-close') as HTMLButtonElement).click();
  return { toFrame: median(times), work: median(work), floor: await titleChange(app) };
}

async function jumping() {
  const app = document.getElementById('app')!;
  const times = { toFrame: [] as number[], work: [] as number[] };
  for (let k = 0; k < 22; k++) {
    (app.querySelectorAll('.header-actions .hbtn')[1] as HTMLButtonElement).click();
    await nextFrame();
    const months = app.querySelectorAll<HTMLButtonElement>('.datenav-month');
    const target = months[Math.floor(((k * 7) % 11) / 11 * months.length)];
    await timeRound(k, () => target.click(), times);
    await new Promise((resolve) => setTimeout(resolve, 400));
  }
  return { toFrame: median(times.toFrame), work: median(times.work) };
}

/** The chat's markup as a static page would hold it: every block awake, containment left to the engine. */
function markup(): string {
  const copy = document.getElementById('app')!.cloneNode(true) as HTMLElement;
  for (const block of copy.querySelectorAll('.day-block.asleep')) block.classList.remove('asleep');
  return copy.innerHTML;
}

async function floor(html: string) {
  const app = document.getElementById('app')!;
  await nextFrame();
  const start = performance.now();
  app.innerHTML = html;
  const complete = (await nextFrame()) - start;
  const ids = [...app.querySelectorAll('.date-sep')].filter((_, i) => i % 37 === 0).map((el) => el.id);
  const times = { toFrame: [] as number[], work: [] as number[] };
  for (const [k, id] of ids.slice(0, 22).entries()) {
    const target = document.getElementById(id)!;
    await timeRound(k, () => target.scrollIntoView({ behavior: 'smooth', block: 'center' }), times);
    await new Promise((resolve) => setTimeout(resolve, 400));
  }
  const jump = { toFrame: median(times.toFrame), work: median(times.work) };
  return { complete, jump, textChange: await titleChange(app) };
}

declare global {
  interface Window {
    bench: Record<string, (...args: never[]) => unknown>;
  }
}

window.bench = { product, typing, jumping, markup, floor };
