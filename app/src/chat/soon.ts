// Runs work in its own task as soon as the page is free, ahead of timers but after pending
// input. WebKitGTK has no requestIdleCallback, and setTimeout is clamped to 4 ms once nested,
// so a MessageChannel carries the wake-ups. WebKit also runs such tasks back to back ahead of
// its rendering updates, so once the page has gone a while without drawing, the queue waits
// for the next frame before it goes on.

type Task = () => void;

/** Longest stretch of queued tasks between two frames. */
const FRAME_GAP_MS = 8;
/** Should no frame come (a page hidden meanwhile draws none), the queue goes on after this pause. */
const NO_FRAME_MS = 1000;

const queue: Task[] = [];
let channel: MessageChannel | null = null;
let lastFrame = 0;
let watchingFrames = false;
/** A wake-up message, or a wait for a frame before one, is under way. */
let waking = false;

const drawsFrames = () => typeof requestAnimationFrame === 'function' && !document.hidden;

function watchFrames(): void {
  lastFrame = performance.now();
  if (queue.length > 0) requestAnimationFrame(watchFrames);
  else watchingFrames = false;
}

function wakeUp(): void {
  if (waking) return;
  waking = true;
  if (!drawsFrames() || performance.now() - lastFrame < FRAME_GAP_MS) {
    channel?.port2.postMessage(null);
    return;
  }
  let frame = 0;
  const resume = () => {
    clearTimeout(timer);
    cancelAnimationFrame(frame);
    lastFrame = performance.now();
    channel?.port2.postMessage(null);
  };
  const timer = setTimeout(resume, NO_FRAME_MS);
  frame = requestAnimationFrame(resume);
}

function drain(): void {
  waking = false;
  const task = queue.shift();
  task?.();
  if (queue.length > 0) wakeUp();
}

/** Schedules `task` in a later task; the returned function cancels it if it has not run. */
export function soon(task: Task): () => void {
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = drain;
  }
  queue.push(task);
  if (drawsFrames() && !watchingFrames) {
    watchingFrames = true;
    // New work lets the page draw first: what was just rendered is painted before the queue runs.
    lastFrame = Number.NEGATIVE_INFINITY;
    requestAnimationFrame(watchFrames);
  }
  wakeUp();
  return () => {
    const at = queue.indexOf(task);
    if (at >= 0) queue.splice(at, 1);
  };
}

/** A deadline check for work sliced into short tasks. */
export function sliceDeadline(budgetMs: number): () => boolean {
  const end = performance.now() + budgetMs;
  return () => performance.now() >= end;
}
