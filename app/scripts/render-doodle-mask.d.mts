/** The tile's CSS size. */
export const TILE_PIXELS: number;
/** The mask's file for `scale` device pixels per CSS pixel. */
export function maskPng(scale: number): string;
export const SCALES: number[];
/** The PNG bytes of the tile rendered as a mask at `scale` device pixels per CSS pixel. */
export function renderMask(scale: number): Promise<Uint8Array>;
