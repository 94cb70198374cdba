// Debian's Chromium, driven through playwright-core, as the stand-alone page's tests run it.
import { centre, isDrawn, scrollToDayOf } from '../../../e2e/lib/reveal.mjs';
import { chromium } from 'playwright-core';

export const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export function launchChromium() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_FLAGS });
}

/** Scrolls the chat to `selector` as a reader would and centres it once it is drawn. */
export async function reveal(page, selector) {
  await page.evaluate(scrollToDayOf, selector);
  await page.waitForFunction(isDrawn, selector);
  await page.evaluate(centre, selector);
}
