// Scrolling the chat to a message as a reader does. Day blocks far from view are kept out of
// rendering and wake only as they come near, so an element inside one has no box yet and
// `scrollIntoView` on it does nothing: the chat is first scrolled to the element's day block, which
// is always laid out, and centred on the element once the block has woken and drawn it.
// Each function is run inside the page (WebDriver's executeScript or Playwright's evaluate).

/** Scrolls the chat so that the day block holding `selector` sits in the middle of the view. */
export function scrollToDayOf(selector) {
  const el = document.querySelector(selector);
  const body = el.closest('.chat-body');
  const block = el.closest('.day-block') ?? el;
  body.scrollTop += block.getBoundingClientRect().top - body.getBoundingClientRect().top - body.clientHeight / 2;
}

/** Whether `selector` has a box, that is, its day block is awake. */
export function isDrawn(selector) {
  return document.querySelector(selector).getClientRects().length > 0;
}

export function centre(selector) {
  document.querySelector(selector).scrollIntoView({ block: 'center' });
}
