// The chat info benchmark's page: times the insights against a floor loop over the same messages,
// watches the frames of the real chat view while the insights are worked out in the background,
// and times opening the info sheet. Driven by run.mjs; not part of the product.
import '../../app/src/styles/index.css';
import { render } from 'preact';
import { ChatView } from '../../app/src/chat/ChatView';
import type { Insights } from '../../app/src/info/insights';
import { computeInsights, InsightTally } from '../../app/src/info/insights';
import { ColumnWriter } from '../../app/src/info/insightColumns';
import { runInsights } from '../../app/src/info/insightsRunner';
import { MomentTally } from '../../app/src/info/momentTally';
import { TextTally } from '../../app/src/info/textTally';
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

const TOKEN_SLOTS = new Int32Array(1 << 16);

/**
 * The least an exact count of words costs beyond reading: the character loop, cutting the texts
 * at spaces and line breaks and adding one to a preallocated table at a hash of each piece. It
 * tells pieces apart only by that hash, which no exact count can do: the insights must also check
 * each piece against the one it was taken for.
 */
function hashedPieces(list: readonly Message[]): number {
  const slots = TOKEN_SLOTS;
  let sum = 0;
  for (const msg of list) {
    sum += msg.ts.length + (msg.sender?.length ?? 0);
    const text = msg.text;
    if (!text) continue;
    let hash = 0;
    for (let i = 0; i < text.length; i++) {
      const unit = text.charCodeAt(i);
      if (unit === 0x20 || unit === 0x0a) {
        slots[(hash ^ (hash >>> 16)) & 0xffff]++;
        hash = 0;
      } else {
        hash = (Math.imul(hash, 31) + unit) | 0;
      }
    }
    slots[(hash ^ (hash >>> 16)) & 0xffff]++;
  }
  return sum + slots[0];
}

/** The engine's own word count: one regular expression over every text, each word counted in a Map. */
function regexWords(list: readonly Message[]): number {
  const word = /[\p{L}\p{N}]+/gu;
  const counts = new Map<string, number>();
  for (const msg of list) {
    const text = msg.text;
    if (!text) continue;
    word.lastIndex = 0;
    for (let found = word.exec(text); found; found = word.exec(text)) counts.set(found[0], (counts.get(found[0]) ?? 0) + 1);
  }
  return counts.size;
}

/** The timestamps alone: days, months, weekday and hour, reply times. */
function moments(list: readonly Message[]): number {
  const tally = new MomentTally();
  const senders = new Map<string | null, number>();
  for (const msg of list) {
    if (msg.kind === 'system') continue;
    let sender = senders.get(msg.sender);
    if (sender === undefined) senders.set(msg.sender, (sender = senders.size));
    tally.add(msg.ts, 0, sender);
  }
  return tally.days;
}

/** The texts alone: words and emoji, counted token by token. */
function texts(list: readonly Message[]): number {
  const tally = new TextTally();
  let words = 0;
  for (const msg of list) if (msg.kind !== 'system' && msg.text) words += tally.add(msg.text, 0, msg.text.length);
  return words;
}

const STAGES = { floor: floorLoop, scan: textScan, hashed: hashedPieces, regex: regexWords, moments, texts };
type Stage = keyof typeof STAGES | 'pass' | 'figures' | 'insights';

async function compute(count: number) {
  messages = generateConversation(count);
  const times = new Map<Stage, number[]>();
  const record = (stage: Stage, ms: number) => times.set(stage, [...(times.get(stage) ?? []), ms]);
  let check = 0;
  for (let round = 0; round < 5; round++) {
    for (const [stage, run] of Object.entries(STAGES)) {
      const start = performance.now();
      check += run(messages);
      record(stage as Stage, performance.now() - start);
      await pause(50);
    }
    // Every insight: the pass over the messages, then the figures made of what it gathered.
    const start = performance.now();
    const tally = new InsightTally();
    tally.add(messages);
    const passed = performance.now();
    check += tally.result().messages;
    const end = performance.now();
    record('pass', passed - start);
    record('figures', end - passed);
    record('insights', end - start);
    await pause(50);
  }
  const text = messages.reduce((sum, m) => sum + (m.text?.length ?? 0), 0);
  const medians = Object.fromEntries([...times].map(([stage, values]) => [stage, median(values)]));
  return { ...medians, check, text };
}

/**
 * Every insight worked out in a worker, the messages handed over as the app does (columns of 500
 * messages) but all at once instead of one slice a frame: from the first slice posted until the
 * figures are back, and the page's own share of it (making and posting the slices). A first
 * round trip has loaded the worker before the clock starts.
 */
async function inWorker() {
  const rounds: Array<{ total: number; posting: number }> = [];
  for (let round = 0; round < 5; round++) {
    const worker = new Worker(new URL('../../app/src/info/insights.worker.ts', import.meta.url), { type: 'module' });
    const answer = () => new Promise<Insights>((resolve) => {
      worker.onmessage = (event: MessageEvent<Insights>) => resolve(event.data);
    });
    const loaded = answer();
    worker.postMessage(new ColumnWriter().slice(messages, 0, 0));
    await loaded;
    const writer = new ColumnWriter();
    const done = answer();
    const start = performance.now();
    let posting = 0;
    for (let at = 0; at < messages.length; at += 500) {
      const before = performance.now();
      worker.postMessage(writer.slice(messages, at, at + 500));
      posting += performance.now() - before;
    }
    worker.postMessage(writer.slice(messages, 0, 0));
    await done;
    rounds.push({ total: performance.now() - start, posting });
    worker.terminate();
    await pause(50);
  }
  return { total: median(rounds.map((r) => r.total)), posting: median(rounds.map((r) => r.posting)) };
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
  const filled = () => document.getElementById(lastId) !== null;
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
async function background(onThePage: boolean) {
  // A page that cannot start a worker works the insights out in slices of its own.
  const worker = window.Worker;
  if (onThePage) Reflect.deleteProperty(window, 'Worker');
  const stop = watchFrames();
  const start = performance.now();
  const run = runInsights(messages);
  window.Worker = worker;
  const insights = await run.result;
  const wall = performance.now() - start;
  const busy = stop();
  const stopIdle = watchFrames();
  await pause(wall);
  const same = JSON.stringify(insights) === JSON.stringify(computeInsights(messages));
  return { wall, busy, idle: stopIdle(), path: run.path(), same };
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

window.bench = { compute, inWorker, mount, background, sheets };
