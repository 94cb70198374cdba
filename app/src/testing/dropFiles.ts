// Drops files onto the window in page tests, as the engine delivers a drop (jsdom has no
// DataTransfer of its own).
import { act } from '@testing-library/preact';

/** Dispatches a drop of `files` on the window and returns the event, to check whether it was taken. */
export function dropFiles(files: File[]): Event {
  const event = new Event('drop', { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'dataTransfer', { value: { types: ['Files'], files } });
  act(() => {
    window.dispatchEvent(event);
  });
  return event;
}
