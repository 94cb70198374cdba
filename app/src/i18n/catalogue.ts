// The interface texts in both languages and the lookup every component uses.
import type { Locale } from '../records';

const ES = {
  'brand.name': 'KivoraChat',
  'home.remove_confirm': '¿Quitar este kivora de la biblioteca? Se borrará la copia guardada.',
  'home.tagline': 'Tus kivoras, contigo para siempre.',
  'common.opening': 'Abriendo…',
  'home.open': 'Abrir un kivora',
  'home.remove_label': 'Quitar de la biblioteca',
  'home.empty': 'Aún no has abierto ningún kivora. Abre tu primer kivora para guardarlo aquí.',
  'chat.back': 'Volver a mis kivoras',
  'chat.search': 'Buscar',
  'chat.date': 'Ir a fecha',
  'chat.settings': 'Personalizar',
  'chat.go_to_bottom': 'Ir al final',
  'chat.edited': 'editado',
  'chat.media_missing': 'Multimedia no incluida en la exportación',
  'chat.file_missing': 'Archivo no encontrado:',
  'settings.name': 'Nombre',
  'settings.subtitle': 'Subtítulo',
  'settings.dedication_label': 'Dedicatoria',
  'settings.show_dedication': 'Mostrar la dedicatoria al abrir',
  'settings.appearance': 'Apariencia',
  'settings.skin_hint.classic': 'Claro y familiar',
  'settings.skin_hint.kivorachat': 'Cálido y sereno',
  'settings.outfit': 'Vestimenta',
  'settings.who_are_you': '¿Quién eres tú en esta conversación?',
  'settings.none_of_them': 'Ninguno de ellos',
  'settings.classic_credit': 'Fondo con licencia:',
  'settings.cancel': 'Cancelar',
  'settings.save': 'Guardar',
  'search.placeholder': 'Buscar en la conversación…',
  'search.prev': 'Anterior',
  'search.next': 'Siguiente',
  'search.close': 'Cerrar búsqueda',
  'datenav.title': 'Ir a una fecha',
  'lightbox.close': 'Cerrar',
  'audio.pause': 'Pausar',
  'audio.play': 'Reproducir',
  'audio.speed': 'Velocidad de reproducción',
  'media.unplayable': 'No se puede reproducir este archivo',
  'media.save': 'Guardar archivo',
  'lightbox.prev': 'Foto anterior',
  'lightbox.next': 'Foto siguiente',
} as const;

/** Every key of the interface; the Spanish table is the complete one. */
export type MessageKey = keyof typeof ES;

const EN: Record<MessageKey, string> = {
  'brand.name': 'KivoraChat',
  'home.remove_confirm': 'Remove this memory from the library? The saved copy will be deleted.',
  'home.tagline': 'Your memories, with you forever.',
  'common.opening': 'Opening…',
  'home.open': 'Open a memory',
  'home.remove_label': 'Remove from library',
  'home.empty': "You haven't opened any memory yet. Open your first one to save it here.",
  'chat.back': 'Back to my memories',
  'chat.search': 'Search',
  'chat.date': 'Jump to date',
  'chat.settings': 'Customize',
  'chat.go_to_bottom': 'Go to bottom',
  'chat.edited': 'edited',
  'chat.media_missing': 'Media not included in the export',
  'chat.file_missing': 'File not found:',
  'settings.name': 'Name',
  'settings.subtitle': 'Subtitle',
  'settings.dedication_label': 'Dedication',
  'settings.show_dedication': 'Show the dedication on open',
  'settings.appearance': 'Appearance',
  'settings.skin_hint.classic': 'Bright and familiar',
  'settings.skin_hint.kivorachat': 'Warm and calm',
  'settings.outfit': 'Outfit',
  'settings.who_are_you': 'Which one are you in this conversation?',
  'settings.none_of_them': 'None of them',
  'settings.classic_credit': 'Licensed background:',
  'settings.cancel': 'Cancel',
  'settings.save': 'Save',
  'search.placeholder': 'Search this conversation…',
  'search.prev': 'Previous',
  'search.next': 'Next',
  'search.close': 'Close search',
  'datenav.title': 'Jump to a date',
  'lightbox.close': 'Close',
  'audio.pause': 'Pause',
  'audio.play': 'Play',
  'audio.speed': 'Playback speed',
  'media.unplayable': "Can't play this file",
  'media.save': 'Save file',
  'lightbox.prev': 'Previous photo',
  'lightbox.next': 'Next photo',
};

type Table = Readonly<Partial<Record<string, string>>>;

export const MESSAGES: Readonly<Record<Locale, Table>> = { es: ES, en: EN };

/** The locale's text, else the Spanish text, else the key itself. */
export function translate(locale: Locale, key: MessageKey): string {
  return translateIn(MESSAGES, locale, key);
}

/** The lookup rule over any pair of tables. */
export function translateIn(tables: Readonly<Record<Locale, Table>>, locale: Locale, key: string): string {
  return lookup(tables[locale], key) ?? lookup(tables.es, key) ?? key;
}

function lookup(table: Table | undefined, key: string): string | undefined {
  return table && Object.prototype.hasOwnProperty.call(table, key) ? table[key] : undefined;
}
