import { afterAll } from 'vitest';

// Preact runs effect clean-ups from a 35 ms timer that races an animation frame. Let those timers
// fire while the test environment (and its cancelAnimationFrame) still exists.
afterAll(() => new Promise<void>((resolve) => setTimeout(resolve, 250)));
