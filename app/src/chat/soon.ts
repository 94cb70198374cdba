// Runs work in its own task as soon as the page is free, ahead of timers but after pending
// input and rendering. WebKitGTK has no requestIdleCallback, and setTimeout is clamped to 4 ms
// once nested, so a MessageChannel carries the wake-ups.

type Task = () => void;

const queue: Task[] = [];
let channel: MessageChannel | null = null;

function drain(): void {
  const task = queue.shift();
  if (queue.length > 0) channel?.port2.postMessage(null);
  task?.();
}

/** Schedules `task` in a later task; the returned function cancels it if it has not run. */
export function soon(task: Task): () => void {
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = drain;
  }
  queue.push(task);
  if (queue.length === 1) channel.port2.postMessage(null);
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
