// Readies the media of a stretch of the book before it is measured: photos decoded (and made
// smaller when they carry far more pixels than their printed size shows), voice notes' and
// videos' lengths read, so that what is measured is what prints.
import type { Locale } from '../records';
import { formatDuration, usableLength } from '../chat/duration';
import { loadableUrl } from '../media/onDemand';
import { unreadablePhoto } from './printBlocks';

/** Pixels per printed inch that photos keep at most. */
const MAX_DPI = 300;
/** A length that does not come in this long is left out of its chip. */
const LENGTH_PATIENCE_MS = 4000;
const AT_ONCE = 6;

export interface MediaWork {
  lang: Locale;
  /** Widest and tallest a photo prints, in CSS pixels. */
  photoWidth: number;
  photoHeight: number;
  /** Object URLs made here, revoked with the book. */
  made: string[];
  signal: AbortSignal;
}

async function eachAtMost<T>(items: readonly T[], limit: number, work: (item: T) => Promise<void>): Promise<void> {
  let next = 0;
  const runner = async () => {
    while (next < items.length) await work(items[next++]);
  };
  await Promise.all(Array.from({ length: Math.min(limit, items.length) }, runner));
}

export async function readyMedia(stage: HTMLElement, work: MediaWork): Promise<void> {
  const images = [...stage.querySelectorAll<HTMLImageElement>('img[data-name]')];
  const lengths = [...stage.querySelectorAll<HTMLElement>('[data-length-of]')];
  await eachAtMost(images, AT_ONCE, (img) => (work.signal.aborted ? Promise.resolve() : readyImage(img, work)));
  await eachAtMost(lengths, AT_ONCE, (chip) => (work.signal.aborted ? Promise.resolve() : readyLength(chip)));
}

async function readyImage(img: HTMLImageElement, work: MediaWork): Promise<void> {
  try {
    img.src = await loadableUrl(img.dataset.src ?? '');
    delete img.dataset.src;
    await img.decode();
  } catch {
    img.replaceWith(unreadablePhoto(img.dataset.name ?? '', work.lang));
    return;
  }
  // Natural sizes follow the EXIF orientation, as the printed image does.
  const { naturalWidth: width, naturalHeight: height } = img;
  if (width === 0 || height === 0) {
    img.replaceWith(unreadablePhoto(img.dataset.name ?? '', work.lang));
    return;
  }
  img.style.aspectRatio = `${width} / ${height}`;
  if (!img.classList.contains('book-photo')) return;
  // As wide as the bubble allows, narrower when that would make it taller than it may be.
  const printed = Math.min(work.photoWidth, work.photoHeight * (width / height));
  img.style.width = `${printed.toFixed(2)}px`;
  await limitResolution(img, work);
}

/**
 * A photo far finer than 300 dpi at its printed width (its inline width) is redrawn at that
 * resolution, as JPEG; its printed size stays as it is.
 */
export async function limitResolution(img: HTMLImageElement, work: Pick<MediaWork, 'made'>): Promise<void> {
  const { naturalWidth: width, naturalHeight: height } = img;
  const printed = Number.parseFloat(img.style.width);
  if (!(printed > 0) || width === 0 || height === 0) return;
  const target = Math.floor((printed / 96) * MAX_DPI);
  if (width <= target * 1.25 || typeof createImageBitmap !== 'function') return;
  try {
    const bitmap = await createImageBitmap(img, {
      resizeWidth: target,
      resizeHeight: Math.max(1, Math.round((height / width) * target)),
      resizeQuality: 'high',
    });
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d');
    if (!context) return;
    // Photos with see-through parts print on white, as on paper.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.88));
    if (!blob) return;
    const url = URL.createObjectURL(blob);
    work.made.push(url);
    // Already drawn upright: the smaller copy must not be turned again.
    img.style.imageOrientation = 'none';
    img.src = url;
    await img.decode();
  } catch {
    // The original prints instead: larger, but the same photo.
  }
}

async function readyLength(chip: HTMLElement): Promise<void> {
  const given = chip.dataset.lengthOf!;
  delete chip.dataset.lengthOf;
  let url: string;
  try {
    url = await loadableUrl(given);
  } catch {
    return;
  }
  return new Promise((resolve) => {
    const probe = document.createElement('video');
    const done = (seconds: number | null) => {
      clearTimeout(timer);
      probe.removeAttribute('src');
      probe.load();
      if (seconds !== null) {
        const length = chip.appendChild(document.createElement('span'));
        length.className = 'book-chip-detail';
        length.textContent = formatDuration(seconds);
      }
      resolve();
    };
    const timer = setTimeout(() => done(null), LENGTH_PATIENCE_MS);
    probe.preload = 'metadata';
    probe.muted = true;
    probe.addEventListener('loadedmetadata', () => done(usableLength(probe.duration)), { once: true });
    probe.addEventListener('error', () => done(null), { once: true });
    probe.src = url;
  });
}
