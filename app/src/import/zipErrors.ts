// What a reader of ZIP archives tells the user. The first texts are the archive format's own words;
// the others say in Spanish, as the import screen does, what is wrong with a file that looks like an
// archive.

export const INVALID_ZIP = 'invalid zip data';
export const TRUNCATED_ZIP = 'El archivo .zip está incompleto: se cortó antes de su final.';
export const DAMAGED_ZIP = 'El índice del archivo .zip está dañado.';
export const OVERSIZED_ENTRY = 'Un archivo del .zip crece al descomprimirse más allá de su tamaño declarado o de un límite razonable.';

export const unknownMethod = (method: number) => `unknown compression type ${method}`;

export function fail(message: string): never {
  throw new Error(message);
}
