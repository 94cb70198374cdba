// The chat info benchmark's page: times the insights against a floor loop over the same messages,
// watches the frames of the real chat view while the insights are worked out in the background,
// and times opening the info sheet. Driven by run.mjs; not part of the product.
import '../../app/src/styles/index.css';
import { render } from 'preact';
import { ChatView } from '../../app/src/chat/ChatView';
import { computeInsights } from '../../app/src/info/insights';
import { runInsights } from '../../app/src/info/insightsRunner';
import type { MediaResolver, Message } from '../../app/src/records';
import { generateConversation } from '../page/generate';

const media: MediaResolver = {
  has: (name) => !name.startsWith('documento-9'),
  url: (name) => `kivora://localhost/0123456789abcdef/${encodeURIComponent(name)}`,
};

let messages: Message[] = [];

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Resolves after the next frame has been produced (rAF, then the task after it). */
function nextFrame(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)));
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

interface FrameGaps {
  longest: number;
  /** Gaps longer than 50 ms, the most a reader should ever wait for the next frame. */
  over50: number;
  frames: number;
}

/** Watches the gaps between frames from now until the returned function is called. */
function watchFrames(): () => FrameGaps {
  let last = performance.now();
  const gaps: number[] = [];
  let running = true;
  const tick = (now: number) => {
    gaps.push(now - last);
    last = now;
    if (running) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  return () => {
    running = false;
    return { longest: Math.max(0, ...gaps), over50: gaps.filter((gap) => gap > 50).length, frames: gaps.length };
  };
}

/** The least any pass over the messages costs: each one's timestamp, sender and text length read once. */
function floorLoop(list: readonly Message[]): number {
  let sum = 0;
  for (const msg of list) sum += msg.ts.length + (msg.sender?.length ?? 0) + (msg.text?.length ?? 0);
  return sum;
}

/** A pass that also reads every character of every text once: the least any count of words or emoji costs. */
function textScan(list: readonly Message[]): number {
  let sum = 0;
  for (const msg of list) {
    sum += msg.ts.length + (msg.sender?.length ?? 0);
    const text = msg.text;
    if (text) for (let i = 0; i < text.length; i++) sum += text.charCodeAt(i);
  }
  return sum;
}

async function compute(count: number) {
  messages = generateConversation(count);
  const floor: number[] = [];
  const scan: number[] = [];
  const insights: number[] = [];
  let check = 0;
  for (let round = 0; round < 5; round++) {
    let start = performance.now();
    check += floorLoop(messages);
    floor.push(performance.now() - start);
    await pause(50);
    start = performance.now();
    check += textScan(messages);
    scan.push(performance.now() - start);
    await pause(50);
    start = performance.now();
    check += computeInsights(messages).messages;
    insights.push(performance.now() - start);
    await pause(50);
  }
  const text = messages.reduce((sum, m) => sum + (m.text?.length ?? 0), 0);
  return { floor: median(floor), scan: median(scan), insights: median(insights), check, text };
}

/** Mounts the real chat view and waits for its list to be complete. */
async function mount() {
  const app = document.getElementById('app')!;
  const lastId = `m${messages[messages.length - 1].id}`;
  render(
    <ChatView messages={messages} media={media} meSender="Luis" baseConfig={{ title: 'Ana' }} settings={{}}
      locale="es" skin="classic" carriedThemes={[]} participants={['Ana', 'Luis']} onSettings={() => {}} />,
    app,
  );
  const list = app.querySelector('.messages')!;
  const filled = () => list.lastElementChild?.lastElementChild?.id === lastId;
  await new Promise<void>((resolve) => {
    if (filled()) resolve();
    const observer = new MutationObserver(() => {
      if (filled()) {
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(list, { childList: true });
  });
  // Let the search index fold its texts before anything is measured.
  await pause(2000);
  return { rows: app.querySelectorAll('.row, .system').length };
}

/**
 * The insights worked out in the background while the chat is shown, with the chat's frame gaps
 * meanwhile, and the idle chat's own over as long a time, right after.
 */
async function background() {
  const stop = watchFrames();
  const start = performance.now();
  const run = runInsights(messages);
  await run.result;
  const wall = performance.now() - start;
  const busy = stop();
  const stopIdle = watchFrames();
  await pause(wall);
  return { wall, busy, idle: stopIdle(), path: run.path() };
}

/** Time from the click on a header button until the frame that paints its sheet's first item has been produced. */
async function openSheet(button: string, ready: string, close: () => void) {
  const times: number[] = [];
  for (let round = 0; round < 7; round++) {
    const start = performance.now();
    document.querySelector<HTMLButtonElement>(button)!.click();
    let painted = await nextFrame();
    while (!document.querySelector(ready)) painted = await nextFrame();
    times.push(painted - start);
    close();
    await pause(300);
  }
  return { first: times[0], median: median(times) };
}

async function sheets() {
  const info = await openSheet('.chat-header .hbtn.info', '.info-media-item', () =>
    document.querySelector<HTMLButtonElement>('.info-close')!.click());
  const dates = await openSheet('.chat-header .hbtn[aria-label="Ir a fecha"]', '.datenav-month', () =>
    document.querySelector<HTMLElement>('.sheet-overlay')!.click());
  return { info, dates };
}

declare global {
  interface Window {
    bench: Record<string, (...args: never[]) => unknown>;
  }
}

window.bench = { compute, mount, background, sheets };
