export const TILE_SVG: string;
export const MASK_PNG: string;
export const MASK_PIXELS: number;
/** The PNG bytes of the tile rendered as a mask. */
export function renderMask(): Promise<Uint8Array>;
