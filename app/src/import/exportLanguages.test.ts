// Placeholders and notices of each phone language, one table per language. "real" rows are written in
// the shapes of lines found in real exports (peers' public test data and issue threads); "guessed" rows
// follow the language's table where no real line was found, and run in a group of their own.
import { describe, expect, it } from 'vitest';
import type { Attachment, CallRecord, Message } from '../records';
import { parseChat } from './chatExport';

type Expected = Omit<Message, 'id' | 'ts' | 'raw'>;
type Row = [body: string, expected: Expected];

const S = 'Ana';
const text = (t: string): Expected => ({ sender: S, kind: 'text', text: t });
const deleted: Expected = { sender: S, kind: 'text', deleted: true };
const waiting: Expected = { sender: S, kind: 'text', waiting: true };
const notice = (t: string): Expected => ({ sender: null, kind: 'system', text: t });
const left = (kind: Attachment['kind'], extra: Partial<Attachment> = {}): Expected => ({
  sender: S, kind: 'media', attachment: { fileName: '', mediaKey: null, kind, omitted: true, ...extra },
});
const file = (fileName: string, kind: Attachment['kind'], caption?: string, title?: string): Expected => ({
  sender: S, kind: 'media', ...(caption === undefined ? {} : { text: caption }),
  attachment: { fileName, mediaKey: null, kind, omitted: false, ...(title === undefined ? {} : { title }) },
});
const call = (media: CallRecord['media'], missed: boolean, group = false): Expected => ({
  sender: S, kind: 'text', call: { media, missed, group },
});
const poll = (question: string, ...options: [string, number][]): Expected => ({
  sender: S, kind: 'text', poll: { question, options: options.map(([t, votes]) => ({ text: t, votes })) },
});
const place = (lat: number, lng: number, url: string, name?: string): Expected => ({
  sender: S, kind: 'text', location: { lat, lng, ...(name === undefined ? {} : { name }), url },
});
const edited = (t: string): Expected => ({ sender: S, kind: 'text', text: t, edited: true });
const VIEW_ONCE = left('unknown', { viewOnce: true });
const LRM = '\u200E';

interface LanguageCase {
  code: string;
  real: Row[];
  guessed: Row[];
}

const MAP = 'https://maps.google.com/?q=60.167850,24.952965';

const LANGUAGES: LanguageCase[] = [
  {
    code: 'en',
    real: [
      ['<Media omitted>', left('unknown')],
      ['This message was deleted', deleted],
      [`${LRM}image omitted`, left('image')],
      ['Contact card omitted', left('vcard')],
      ['Missed voice call', call('voice', true)],
      ['null', VIEW_ONCE],
      ['test_document • 1 page document omitted', left('document', { title: 'test_document' })],
      ['test_document • 2 pages <attached: 00000001-test_document.pdf>', file('00000001-test_document.pdf', 'document', undefined, 'test_document')],
      ['<attached: 00000001-John Doe.vcf>', file('00000001-John Doe.vcf', 'vcard')],
      ['John Doe.vcf (file attached)', file('John Doe.vcf', 'vcard')],
      ['test_document.pdf (file attached)\ntest_document', file('test_document.pdf', 'document', 'test_document')],
      ['Helsinki\nHelsinki\nlocation: https://maps.google.com/?q=60.167850494384766,24.952964782714844',
        place(60.167850494384766, 24.952964782714844, 'https://maps.google.com/?q=60.167850494384766,24.952964782714844', 'Helsinki')],
      [` Helsinki (Helsinki): ${MAP}`, place(60.16785, 24.952965, MAP, 'Helsinki')],
      [` Location: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['Messages to this chat and calls are now secured with end-to-end encryption.',
        notice('Messages to this chat and calls are now secured with end-to-end encryption.')],
      ['POLL:\nCi sarei al…\nOPTION: Venerdì 23 Sera (1 vote)\nOPTION: Sabato 24 Sera (3 votes)\nOPTION: Domenica 25 Pomeriggio (0 votes)',
        poll('Ci sarei al…', ['Venerdì 23 Sera', 1], ['Sabato 24 Sera', 3], ['Domenica 25 Pomeriggio', 0])],
    ],
    guessed: [
      ['You deleted this message.', deleted],
      ['Missed video call', call('video', true)],
      ['Missed group voice call', call('voice', true, true)],
      ['Voice call', call('voice', false)],
      ['Waiting for this message. This may take a while.', waiting],
      ['video omitted', left('video')],
      ['sticker omitted', left('sticker')],
      ['see you <This message was edited>', edited('see you')],
      ["Ana changed this group's icon", notice("Ana changed this group's icon")],
      ['Ana added Luis', notice('Ana added Luis')],
      ['This business uses a secure service from Meta to manage this chat. Tap to learn more.',
        notice('This business uses a secure service from Meta to manage this chat. Tap to learn more.')],
    ],
  },
  {
    code: 'es',
    real: [
      ['<Multimedia omitido>', left('unknown')],
      [`${LRM}imagen omitida`, left('image')],
      ['IMG-20210314-WA0042.jpg (archivo adjunto)', file('IMG-20210314-WA0042.jpg', 'image')],
      ['ENCUESTA:\n¿Cena el viernes?\nOPCIÓN: Sí (2 votos)\nOPCIÓN: No (1 voto)', poll('¿Cena el viernes?', ['Sí', 2], ['No', 1])],
      [`Ubicación: ${MAP}`, place(60.16785, 24.952965, MAP)],
    ],
    guessed: [
      ['Se eliminó este mensaje.', deleted],
      ['Eliminaste este mensaje.', deleted],
      ['Llamada de voz perdida', call('voice', true)],
      ['Videollamada perdida', call('video', true)],
      ['Esperando este mensaje. Esto puede tomar tiempo.', waiting],
      ['Ana cambió el ícono de este grupo', notice('Ana cambió el ícono de este grupo')],
    ],
  },
  {
    code: 'pt',
    real: [
      ['<Mídia oculta>', left('unknown')],
      [`${LRM}imagem ocultada`, left('image')],
      ['Esta mensagem foi apagada', deleted],
      ['IMG-13.jpg (arquivo anexado)', file('IMG-13.jpg', 'image')],
      ['<anexo: bolo.jpg> aqui o bolo', file('bolo.jpg', 'image')],
      ['As mensagens e as chamadas são protegidas com a criptografia de ponta a ponta. Somente as pessoas que fazem parte da conversa podem ler, ouvir e compartilhar esse conteúdo.',
        notice('As mensagens e as chamadas são protegidas com a criptografia de ponta a ponta. Somente as pessoas que fazem parte da conversa podem ler, ouvir e compartilhar esse conteúdo.')],
    ],
    guessed: [
      ['Você apagou esta mensagem', deleted],
      ['Chamada de voz perdida', call('voice', true)],
      ['ENQUETE:\nPizza?\nOPÇÃO: Sim (3 votos)', poll('Pizza?', ['Sim', 3])],
      ['<Multimédia omitido>', left('unknown')],
      ['IMG-1.jpg (ficheiro anexado)', file('IMG-1.jpg', 'image')],
    ],
  },
  {
    code: 'de',
    real: [
      ['<Medien ausgeschlossen>', left('unknown')],
      ['Bild weggelassen', left('image')],
      ['IMG-20230213-WA0001.jpg (Datei angehängt)', file('IMG-20230213-WA0001.jpg', 'image')],
      ['PTT-20240701-WA0001.opus (Datei angehängt)', file('PTT-20240701-WA0001.opus', 'audio')],
      ['Diese Nachricht wurde gelöscht.', deleted],
      ['Nachrichten und Anrufe sind Ende-zu-Ende-verschlüsselt.', notice('Nachrichten und Anrufe sind Ende-zu-Ende-verschlüsselt.')],
      ['<angehängt: 00000003-PHOTO-2026-01-05-09-17-45.jpg>', file('00000003-PHOTO-2026-01-05-09-17-45.jpg', 'image')],
      [`Standort: ${MAP}`, place(60.16785, 24.952965, MAP)],
    ],
    guessed: [
      ['Du hast diese Nachricht gelöscht', deleted],
      ['Video weggelassen', left('video')],
      ['Verpasster Sprachanruf', call('voice', true)],
      ['Verpasster Gruppenvideoanruf', call('video', true, true)],
      ['UMFRAGE:\nGrillen?\nOPTION: Ja (2 Stimmen)\nOPTION: Nein (0 Stimmen)', poll('Grillen?', ['Ja', 2], ['Nein', 0])],
      ['bis gleich <Diese Nachricht wurde bearbeitet>', edited('bis gleich')],
      ['Ana hat das Gruppenbild geändert', notice('Ana hat das Gruppenbild geändert')],
    ],
  },
  {
    code: 'fr',
    real: [
      ['<Médias omis>', left('unknown')],
      ['Ce message a été supprimé', deleted],
      ['IMG-001.jpg (fichier joint)', file('IMG-001.jpg', 'image')],
      ["Les messages envoyés dans cette discussion et les appels sont désormais protégés avec le chiffrement de bout en bout. Appuyez pour plus d'informations.",
        notice("Les messages envoyés dans cette discussion et les appels sont désormais protégés avec le chiffrement de bout en bout. Appuyez pour plus d'informations.")],
    ],
    guessed: [
      ['Vous avez supprimé ce message.', deleted],
      ['image absente', left('image')],
      ['Appel vocal manqué', call('voice', true)],
      ['SONDAGE:\nCiné ?\nOPTION: Oui (2 votes)', poll('Ciné ?', ['Oui', 2])],
    ],
  },
  {
    code: 'it',
    real: [['Questo messaggio è stato eliminato', deleted]],
    guessed: [
      ['<Media omessi>', left('unknown')],
      ['immagine omessa', left('image')],
      ['IMG-1.jpg (file allegato)', file('IMG-1.jpg', 'image')],
      ['Chiamata vocale persa', call('voice', true)],
      ['SONDAGGIO:\nPizza?\nOPZIONE: Sì (4 voti)', poll('Pizza?', ['Sì', 4])],
    ],
  },
  {
    code: 'nl',
    real: [],
    guessed: [
      ['<Media weggelaten>', left('unknown')],
      ['afbeelding weggelaten', left('image')],
      ['Dit bericht is verwijderd', deleted],
      ['IMG-1.jpg (bestand bijgevoegd)', file('IMG-1.jpg', 'image')],
      ['Gemiste spraakoproep', call('voice', true)],
    ],
  },
  {
    code: 'ru',
    real: [
      ['<Без медиафайлов>', left('unknown')],
      ['изображение отсутствует', left('image')],
    ],
    guessed: [
      ['Данное сообщение удалено', deleted],
      ['Пропущенный аудиозвонок', call('voice', true)],
      ['IMG-1.jpg (файл прикреплён)', file('IMG-1.jpg', 'image')],
      ['ОПРОС:\nКуда?\nВАРИАНТ: Кино (2 голоса)', poll('Куда?', ['Кино', 2])],
    ],
  },
  {
    code: 'uk',
    real: [],
    guessed: [
      ['зображення відсутнє', left('image')],
      ['Це повідомлення видалено', deleted],
      ['Пропущений відеодзвінок', call('video', true)],
    ],
  },
  {
    code: 'tr',
    real: [
      ['görüntü dahil edilmedi', left('image')],
      ['Ana bu grubu oluşturdu', notice('Ana bu grubu oluşturdu')],
      ['Emirço sizi ekledi', notice('Emirço sizi ekledi')],
      ['Emirço bu grubun simgesini değiştirdi', notice('Emirço bu grubun simgesini değiştirdi')],
      ['Emirço grup adını "9/A" olarak değiştirdi', notice('Emirço grup adını "9/A" olarak değiştirdi')],
      ['Mesajlar ve aramalar uçtan uca şifrelidir. Yalnızca bu sohbetteki kişiler bu içerikleri okuyabilir, dinleyebilir veya paylaşabilir.',
        notice('Mesajlar ve aramalar uçtan uca şifrelidir. Yalnızca bu sohbetteki kişiler bu içerikleri okuyabilir, dinleyebilir veya paylaşabilir.')],
    ],
    guessed: [
      ['Bu mesaj silindi', deleted],
      ['Cevapsız sesli arama', call('voice', true)],
      ['<Medya dahil edilmedi>', left('unknown')],
    ],
  },
  {
    code: 'id',
    real: [],
    guessed: [
      ['Pesan ini telah dihapus', deleted],
      ['<Media tidak disertakan>', left('unknown')],
      ['gambar tidak disertakan', left('image')],
      ['Panggilan suara tak terjawab', call('voice', true)],
    ],
  },
  {
    code: 'pl',
    real: [],
    guessed: [
      ['Ta wiadomość została usunięta', deleted],
      ['pominięto obraz', left('image')],
      ['Nieodebrane połączenie głosowe', call('voice', true)],
    ],
  },
  {
    code: 'cs',
    real: [],
    guessed: [
      ['obrázek vynechán', left('image')],
      ['Tato zpráva byla smazána', deleted],
      ['Zmeškaný hovor', call('voice', true)],
    ],
  },
  {
    code: 'ar',
    real: [],
    guessed: [
      ['تم حذف هذه الرسالة', deleted],
      ['الصورة محذوفة', left('image')],
      ['<تم استبعاد الوسائط>', left('unknown')],
      ['مكالمة صوتية فائتة', call('voice', true)],
    ],
  },
  {
    code: 'hi',
    real: [],
    guessed: [
      ['यह मैसेज हटा दिया गया', deleted],
      ['इमेज छोड़ी गई', left('image')],
      ['मिस्ड वॉइस कॉल', call('voice', true)],
    ],
  },
  {
    code: 'ja',
    real: [],
    guessed: [
      ['このメッセージは削除されました', deleted],
      ['画像は含まれていません', left('image')],
      ['<添付ファイル：00000003-PHOTO-2023-02-13.jpg>', file('00000003-PHOTO-2023-02-13.jpg', 'image')],
      ['不在着信（音声）', call('voice', true)],
    ],
  },
  {
    code: 'ko',
    real: [],
    guessed: [
      ['삭제된 메시지입니다', deleted],
      ['이미지 생략', left('image')],
      ['부재중 음성 통화', call('voice', true)],
    ],
  },
  {
    code: 'zh',
    real: [],
    guessed: [
      ['此消息已删除', deleted],
      ['图片已省略', left('image')],
      ['未接语音通话', call('voice', true)],
    ],
  },
  {
    code: 'vi',
    real: [],
    guessed: [
      ['Tin nhắn này đã bị xóa', deleted],
      ['hình ảnh bị bỏ qua', left('image')],
      ['Cuộc gọi thoại bị nhỡ', call('voice', true)],
    ],
  },
  {
    code: 'th',
    real: [],
    guessed: [
      ['ข้อความนี้ถูกลบแล้ว', deleted],
      ['ไม่รวมรูปภาพ', left('image')],
    ],
  },
  {
    code: 'fi',
    real: [],
    guessed: [
      ['Tämä viesti poistettiin', deleted],
      ['kuva jätetty pois', left('image')],
      ['Vastaamaton äänipuhelu', call('voice', true)],
    ],
  },
  {
    code: 'sv',
    real: [],
    guessed: [
      ['Det här meddelandet raderades', deleted],
      ['bild utelämnad', left('image')],
      ['Missat röstsamtal', call('voice', true)],
    ],
  },
  {
    code: 'da',
    real: [],
    guessed: [
      ['Denne besked blev slettet', deleted],
      ['billede udeladt', left('image')],
      ['Ubesvaret taleopkald', call('voice', true)],
    ],
  },
  {
    code: 'nb',
    real: [],
    guessed: [
      ['Denne meldingen ble slettet', deleted],
      ['bilde utelatt', left('image')],
      ['Tapt taleanrop', call('voice', true)],
    ],
  },
  {
    code: 'ca',
    real: [],
    guessed: [
      ["S'ha suprimit aquest missatge", deleted],
      ['imatge omesa', left('image')],
      ['Trucada de veu perduda', call('voice', true)],
    ],
  },
  {
    code: 'he',
    real: [],
    guessed: [
      ['הודעה זו נמחקה', deleted],
      ['התמונה הושמטה', left('image')],
      ['<המדיה לא נכללה>', left('unknown')],
      ['שיחה קולית שלא נענתה', call('voice', true)],
    ],
  },
];

/** Each body as a message of Ana's in an iPhone export, and the records it gives. */
function readAsExport(rows: Row[]): Expected[] {
  const lines = rows.map(([body], i) => `[13/02/2023, 09:15:${String(i % 60).padStart(2, '0')}] ${S}: ${body}`);
  // Two more of Ana's lines, so that Ana counts as a sender whatever the rows are.
  lines.push(`[13/02/2023, 09:16:00] ${S}: ok`, `[13/02/2023, 09:16:01] ${S}: ok`);
  return parseChat(lines.join('\n')).messages.slice(0, rows.length).map(({ id: _id, ts: _ts, raw: _raw, ...record }) => ({ ...record }));
}

function check(rows: Row[]) {
  const records = readAsExport(rows);
  rows.forEach(([body, expected], i) => expect([body, records[i]]).toEqual([body, expected]));
}

describe('placeholders and notices, as real exports write them', () => {
  it.each(LANGUAGES.filter((l) => l.real.length > 0).map((l) => [l.code, l.real] as const))('%s', (_, rows) => check(rows));
});

describe('shapes not yet seen in a real export', () => {
  it.each(LANGUAGES.map((l) => [l.code, l.guessed] as const))('%s', (_, rows) => check(rows));
});

describe('the same placeholders in the Android layout', () => {
  it('reads them as the iPhone layout does, with the Android view-once word', () => {
    const bodies = ['Diese Nachricht wurde gelöscht', 'null', '<Medien ausgeschlossen>', `${LRM}IMG-1.jpg (Datei angehängt)`, 'hallo'];
    const exported = [...bodies, 'tschüss'].map((b, i) => `13.02.23, 21:0${i} - ${S}: ${b}`).join('\n');
    const records = parseChat(exported).messages.map(({ id: _id, ts: _ts, raw: _raw, ...r }) => ({ ...r }));
    expect(records.slice(0, 5)).toEqual([deleted, VIEW_ONCE, left('unknown'), file('IMG-1.jpg', 'image'), text('hallo')]);
  });
});

describe('what is not a placeholder', () => {
  it.each([
    ['the phrase inside a longer text', 'I think this message was deleted by mistake'],
    ['a map link without the place word', `look ${MAP}`],
    ['a poll word without options', 'POLL:\njust a question'],
    ['null inside a text', 'null pointer again'],
    ['an event template started by someone else, ending in a name', 'we added Luis'],
  ])('%s', (_, body) => {
    expect(readAsExport([[body, text(body)]])).toEqual([text(body)]);
  });
});
