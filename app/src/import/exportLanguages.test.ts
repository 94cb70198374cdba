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
      ['Notes 2023.docx document omitted', left('document', { title: 'Notes 2023.docx' })],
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
      ['Voice call. 1 h 12 min', call('voice', false)],
      ['Missed video call. Tap to call back', call('video', true)],
      ['Voice call. No answer', call('voice', false)],
      // What a person writes after the same words stays a text.
      ['Video call. See you at 5', text('Video call. See you at 5')],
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
    real: [
      ['Questo messaggio è stato eliminato.', deleted],
      ['Hai eliminato questo messaggio.', deleted],
      ['immagine omessa', left('image')],
      ['audio omesso', left('audio')],
      ['sticker non incluso', left('sticker')],
      ['GIF esclusa', left('unknown')],
      ['Scheda contatto omessa', left('vcard')],
      ['Menu.pdf • 3 pagine documento omesso', left('document', { title: 'Menu.pdf' })],
      [`Posizione: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['Il tuo codice di sicurezza con Giulia è cambiato. Tocca per saperne di più.',
        notice('Il tuo codice di sicurezza con Giulia è cambiato. Tocca per saperne di più.')],
      ['I messaggi e le chiamate sono crittografati end-to-end. Nessuno al di fuori di questa chat può leggerne il contenuto.',
        notice('I messaggi e le chiamate sono crittografati end-to-end. Nessuno al di fuori di questa chat può leggerne il contenuto.')],
    ],
    guessed: [
      ['<Media omessi>', left('unknown')],
      ['IMG-1.jpg (file allegato)', file('IMG-1.jpg', 'image')],
      ['Chiamata vocale persa', call('voice', true)],
      ['SONDAGGIO:\nPizza?\nOPZIONE: Sì (4 voti)', poll('Pizza?', ['Sì', 4])],
    ],
  },
  {
    code: 'nl',
    real: [
      ['<Media weggelaten>', left('unknown')],
      ['Ana heeft de groep “Fietsclub” gemaakt', notice('Ana heeft de groep “Fietsclub” gemaakt')],
      ['Ana heeft u toegevoegd', notice('Ana heeft u toegevoegd')],
      ['U hebt de groepsafbeelding gewijzigd', notice('U hebt de groepsafbeelding gewijzigd')],
      ['Ana heeft de groepsafbeelding gewijzigd', notice('Ana heeft de groepsafbeelding gewijzigd')],
      ['Ana heeft deze groep aangemaakt', notice('Ana heeft deze groep aangemaakt')],
      ['Ana heeft Luuk toegevoegd', notice('Ana heeft Luuk toegevoegd')],
      ['Berichten die naar deze groep worden verzonden, zijn nu beveiligd met end-to-end encryptie.',
        notice('Berichten die naar deze groep worden verzonden, zijn nu beveiligd met end-to-end encryptie.')],
    ],
    guessed: [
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
      ['Данное сообщение удалено', deleted],
      ['Вы удалили данное сообщение.', deleted],
      ['Пропущенный аудиозвонок', call('voice', true)],
      ['Иван.vcf (файл добавлен)', file('Иван.vcf', 'vcard')],
      ['стикер не добавлен', left('sticker')],
      ['Карточка контакта отсутствует', left('vcard')],
      ['Отчёт.pdf • 3 страницы документ отсутствует', left('document', { title: 'Отчёт.pdf' })],
      ['План.docx документ отсутствует', left('document', { title: 'План.docx' })],
      [`местоположение: ${MAP}`, place(60.16785, 24.952965, MAP)],
      [`Местоположение: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['Сообщения и звонки защищены сквозным шифрованием. Третьи лица не могут прочитать ваши сообщения.',
        notice('Сообщения и звонки защищены сквозным шифрованием. Третьи лица не могут прочитать ваши сообщения.')],
    ],
    guessed: [
      ['IMG-1.jpg (файл прикреплён)', file('IMG-1.jpg', 'image')],
      ['ОПРОС:\nКуда?\nВАРИАНТ: Кино (2 голоса)', poll('Куда?', ['Кино', 2])],
    ],
  },
  {
    code: 'uk',
    real: [
      ['зображення відсутнє', left('image')],
      ['аудіо відсутнє', left('audio')],
      ['Наклейку не додано', left('sticker')],
      ['Картка контакту відсутня', left('vcard')],
      ['GIF-анімацію пропущено', left('unknown')],
      ['Звіт.pdf • 3 сторінки документ пропущено', left('document', { title: 'Звіт.pdf' })],
      ['Це повідомлення було видалено.', deleted],
      ['Ви видалили це повідомлення.', deleted],
      [`Розташування: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['Повідомлення й дзвінки захищено наскрізним шифруванням.', notice('Повідомлення й дзвінки захищено наскрізним шифруванням.')],
    ],
    guessed: [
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
    real: [
      ['Pesan ini dihapus.', deleted],
      ['Anda menghapus pesan ini.', deleted],
      ['gambar tidak disertakan', left('image')],
      ['stiker tidak disertakan', left('sticker')],
      ['Kartu kontak tidak disertakan', left('vcard')],
      ['GIF tidak disertakan', left('unknown')],
      ['Laporan.pdf • 3 halaman dokumen tidak disertakan', left('document', { title: 'Laporan.pdf' })],
      [`Lokasi: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['Kode keamanan Anda dengan Budi telah berubah. Ketuk untuk info selengkapnya.',
        notice('Kode keamanan Anda dengan Budi telah berubah. Ketuk untuk info selengkapnya.')],
      ['Pesan dan panggilan terenkripsi secara end-to-end.', notice('Pesan dan panggilan terenkripsi secara end-to-end.')],
    ],
    guessed: [
      ['Pesan ini telah dihapus', deleted],
      ['<Media tidak disertakan>', left('unknown')],
      ['Panggilan suara tak terjawab', call('voice', true)],
    ],
  },
  {
    code: 'pl',
    real: [
      ['<Pominięto multimedia>', left('unknown')],
      ['<Pominięto multimedia>\nJesteśmy w górach', { ...left('unknown'), text: 'Jesteśmy w górach' }],
      ['IMG-20200314-WA0003.jpg (załączony plik)', file('IMG-20200314-WA0003.jpg', 'image')],
      ['VID-20200314-WA0001.mp4 (załączony plik)', file('VID-20200314-WA0001.mp4', 'video')],
      ['IMG-20200315-WA0000.jpg (załączony plik)\nZobacz to', file('IMG-20200315-WA0000.jpg', 'image', 'Zobacz to')],
      ['Rozklad-2020.pdf (załączony plik)\nRozklad-2020.pdf', file('Rozklad-2020.pdf', 'document')],
      ['Nieodebrane poł. głosowe', call('voice', true)],
      ['Nieodebrana rozmowa wideo', call('video', true)],
      ['Ta wiadomość została usunięta', deleted],
      ['Będę o 18 <Ta wiadomość była edytowana>', edited('Będę o 18')],
      ['Wiadomości i połączenia są w pełni zaszyfrowane. Tylko osoby w tym czacie mogą je odczytywać, odsłuchiwać i udostępniać. Dowiedz się więcej.',
        notice('Wiadomości i połączenia są w pełni zaszyfrowane. Tylko osoby w tym czacie mogą je odczytywać, odsłuchiwać i udostępniać. Dowiedz się więcej.')],
    ],
    guessed: [
      ['pominięto obraz', left('image')],
      ['Nieodebrane połączenie głosowe', call('voice', true)],
    ],
  },
  {
    code: 'cs',
    real: [
      ['obrázek vynechán', left('image')],
      ['video vynecháno', left('video')],
      ['zvukový soubor vynechán', left('audio')],
      ['Vizitka vynechána', left('vcard')],
      ['nálepka vynechána', left('sticker')],
      ['GIF vynechán', left('unknown')],
      ['Zpráva.pdf • 3 strany dokument vynechán', left('document', { title: 'Zpráva.pdf' })],
      ['poznámky.txt dokument vynechán', left('document', { title: 'poznámky.txt' })],
      ['Tato zpráva byla smazána.', deleted],
      ['Tuto zprávu jste smazal/a.', deleted],
      [`Poloha: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['Bezpečnostní kód mezi vámi a uživatelem Petr byl změněn. Další informace zobrazíte klepnutím.',
        notice('Bezpečnostní kód mezi vámi a uživatelem Petr byl změněn. Další informace zobrazíte klepnutím.')],
      ['Zprávy a hovory jsou opatřeny koncovým šifrováním.', notice('Zprávy a hovory jsou opatřeny koncovým šifrováním.')],
    ],
    guessed: [
      ['Zmeškaný hovor', call('voice', true)],
    ],
  },
  {
    code: 'ar',
    real: [
      ['تم حذف هذه الرسالة.', deleted],
      ['أنت حذفت هذه الرسالة.', deleted],
      ['لقد حذَفت هذه الرسالة.', deleted],
      ['لم يتم إدراج الصورة', left('image')],
      ['لم يتم إدراج الفيديوهات', left('video')],
      ['لم يتم إدراج المقاطع الصوتية', left('audio')],
      ['لم يتم إدراج بطاقة جهة اتصال', left('vcard')],
      ['تم حذف الملصقات', left('sticker')],
      ['لم يتم إدراج صورة GIF', left('unknown')],
      ['تقرير.pdf • صفحتان ٢ لم يتم إدراج المستند', left('document', { title: 'تقرير.pdf' })],
      ['ملاحظات.txt لم يتم إدراج المستند', left('document', { title: 'ملاحظات.txt' })],
      [`موقع: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['الرسائل والمكالمات مشفرة تمامًا بين الطرفين.', notice('الرسائل والمكالمات مشفرة تمامًا بين الطرفين.')],
    ],
    guessed: [
      ['الصورة محذوفة', left('image')],
      ['<تم استبعاد الوسائط>', left('unknown')],
      ['مكالمة صوتية فائتة', call('voice', true)],
    ],
  },
  {
    code: 'hi',
    real: [
      ['यह मैसेज डिलीट कर दिया गया है.', deleted],
      ['आपने यह मैसेज डिलीट किया.', deleted],
      ['फ़ोटो हटाई गई', left('image')],
      ['वीडियो छोड़ा गया', left('video')],
      ['ऑडियो हटाई गयी', left('audio')],
      ['कॉन्टैक्ट कार्ड छोड़ा गया', left('vcard')],
      ['स्टिकर छोड़ा गया', left('sticker')],
      ['GIF छोड़ा गया', left('unknown')],
      ['रिपोर्ट.pdf • 3 पन्ने डॉक्यूमेंट छोड़ा गया', left('document', { title: 'रिपोर्ट.pdf' })],
      [`लोकेशन: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['Ravi के लिए आपका सुरक्षा कोड बदल गया है. ज़्यादा जानने के लिए टैप करें.',
        notice('Ravi के लिए आपका सुरक्षा कोड बदल गया है. ज़्यादा जानने के लिए टैप करें.')],
      ['मैसेजेस और कॉल्स एंड-टू-एंड एन्क्रिप्टेड हैं.', notice('मैसेजेस और कॉल्स एंड-टू-एंड एन्क्रिप्टेड हैं.')],
    ],
    guessed: [
      ['यह मैसेज हटा दिया गया', deleted],
      ['इमेज छोड़ी गई', left('image')],
      ['मिस्ड वॉइस कॉल', call('voice', true)],
    ],
  },
  {
    code: 'ja',
    real: [
      ['このメッセージは削除されました。', deleted],
      ['このメッセージを削除しました。', deleted],
      ['画像は含まれていません', left('image')],
      ['ビデオは含まれていません', left('video')],
      ['音声は含まれていません', left('audio')],
      ['スタンプは含まれていません', left('sticker')],
      ['連絡先カードを省略', left('vcard')],
      ['GIFは含まれていません', left('unknown')],
      ['資料.pdf • ページ数: 3 ドキュメントは含まれていません', left('document', { title: '資料.pdf' })],
      ['メモ.txt ドキュメントは含まれていません', left('document', { title: 'メモ.txt' })],
      [`位置情報: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['花子とのセキュリティコードが変更されました。 タップして詳細を表示。', notice('花子とのセキュリティコードが変更されました。 タップして詳細を表示。')],
      ['メッセージと通話はエンドツーエンド暗号化されています。', notice('メッセージと通話はエンドツーエンド暗号化されています。')],
    ],
    guessed: [
      ['このメッセージは削除されました', deleted],
      ['<添付ファイル：00000003-PHOTO-2023-02-13.jpg>', file('00000003-PHOTO-2023-02-13.jpg', 'image')],
      ['不在着信（音声）', call('voice', true)],
    ],
  },
  {
    code: 'ko',
    real: [
      ['메시지와 통화는 종단간 암호화되어 안전하게 보호됩니다. 이 대화에 참여한 사람만 이러한 메시지와 통화를 읽거나 듣거나 공유할 수 있습니다. 더 알아보기.',
        notice('메시지와 통화는 종단간 암호화되어 안전하게 보호됩니다. 이 대화에 참여한 사람만 이러한 메시지와 통화를 읽거나 듣거나 공유할 수 있습니다. 더 알아보기.')],
      ['+82 10 4821 7730님이 "가족 여행 2025"그룹을 만들었습니다', notice('+82 10 4821 7730님이 "가족 여행 2025"그룹을 만들었습니다')],
    ],
    guessed: [
      ['삭제된 메시지입니다', deleted],
      ['이미지 생략', left('image')],
      ['부재중 음성 통화', call('voice', true)],
    ],
  },
  {
    code: 'zh',
    real: [
      ['訊息和通話都採用端對端加密。除了本聊天之外的任何人,包括 WhatsApp 自己,都無法閱讀或聆聽其內容。',
        notice('訊息和通話都採用端對端加密。除了本聊天之外的任何人,包括 WhatsApp 自己,都無法閱讀或聆聽其內容。')],
      ['訊息和通話經端對端加密。對話以外的任何人 (即使是 WhatsApp) 均無法查看或聆聽那些內容。',
        notice('訊息和通話經端對端加密。對話以外的任何人 (即使是 WhatsApp) 均無法查看或聆聽那些內容。')],
      ['您建立了名為「週末行山」的群組。', notice('您建立了名為「週末行山」的群組。')],
      ['<附件：00000021-PHOTO-2024-03-02-18-20-11.jpg>', file('00000021-PHOTO-2024-03-02-18-20-11.jpg', 'image')],
      ['<附件：00000023-AUDIO-2024-03-02-18-21-40.opus>', file('00000023-AUDIO-2024-03-02-18-21-40.opus', 'audio')],
      ['<附件：00000025-STICKER-2024-03-02-18-22-05.webp>', file('00000025-STICKER-2024-03-02-18-22-05.webp', 'sticker')],
      ['VID-20240302-WA0003.mp4 (附件檔案)', file('VID-20240302-WA0003.mp4', 'video')],
    ],
    guessed: [
      ['此消息已删除', deleted],
      ['图片已省略', left('image')],
      ['未接语音通话', call('voice', true)],
      ['您建立了名為「週末行山」的群組', notice('您建立了名為「週末行山」的群組')],
    ],
  },
  {
    code: 'vi',
    real: [
      ['Tin nhắn này đã bị xóa.', deleted],
      ['Bạn đã xoá tin nhắn này.', deleted],
      ['đã bỏ qua hình ảnh', left('image')],
      ['đã bỏ video', left('video')],
      ['bỏ qua tệp âm thanh', left('audio')],
      ['Bỏ qua thẻ liên lạc', left('vcard')],
      ['đã bỏ sticker', left('sticker')],
      ['Đã bỏ qua ảnh GIF', left('unknown')],
      ['Báo cáo.pdf • 3 trang đã bỏ qua tài liệu', left('document', { title: 'Báo cáo.pdf' })],
      [`Vị trí: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['Mã bảo mật của bạn với Minh đã thay đổi. Nhấn để tìm hiểu thêm.', notice('Mã bảo mật của bạn với Minh đã thay đổi. Nhấn để tìm hiểu thêm.')],
      ['Tin nhắn và cuộc gọi được mã hóa đầu cuối.', notice('Tin nhắn và cuộc gọi được mã hóa đầu cuối.')],
    ],
    guessed: [
      ['hình ảnh bị bỏ qua', left('image')],
      ['Cuộc gọi thoại bị nhỡ', call('voice', true)],
    ],
  },
  {
    code: 'th',
    real: [
      ['ข้อความนี้ถูกลบแล้ว', deleted],
      ['คุณได้ลบข้อความนี้', deleted],
      ['ไม่มีรูปภาพ', left('image')],
      ['วิดีโอถูกลบ', left('video')],
      ['ไม่มีไฟล์เสียง', left('audio')],
      ['บัตรรายชื่อที่ละเว้น', left('vcard')],
      ['ไม่มีสติกเกอร์', left('sticker')],
      ['ละเว้น GIF', left('unknown')],
      ['รายงาน.pdf • 3 หน้า ละเว้นเอกสาร', left('document', { title: 'รายงาน.pdf' })],
      [`ตำแหน่งที่ตั้ง: ${MAP}`, place(60.16785, 24.952965, MAP)],
      ['รหัสความปลอดภัยของคุณกับ สมชาย มีการเปลี่ยนแปลง แตะเพื่อเรียนรู้เพิ่มเติม',
        notice('รหัสความปลอดภัยของคุณกับ สมชาย มีการเปลี่ยนแปลง แตะเพื่อเรียนรู้เพิ่มเติม')],
      ['ข้อความและการโทรได้รับการเข้ารหัสจากต้นทางถึงปลายทาง', notice('ข้อความและการโทรได้รับการเข้ารหัสจากต้นทางถึงปลายทาง')],
    ],
    guessed: [
      ['ไม่รวมรูปภาพ', left('image')],
    ],
  },
  {
    code: 'fi',
    real: [
      ['Viestit ja puhelut ovat täysin salattuja.', notice('Viestit ja puhelut ovat täysin salattuja.')],
      ['Olet nyt ylläpitäjä', notice('Olet nyt ylläpitäjä')],
      ['<liite: 00000031-PHOTO-2023-02-13-09-15-00.jpg>', file('00000031-PHOTO-2023-02-13-09-15-00.jpg', 'image')],
      [`${LRM}<liite: 00000032-VIDEO-2023-02-13-09-15-01.mp4>`, file('00000032-VIDEO-2023-02-13-09-15-01.mp4', 'video')],
    ],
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
    real: [
      ["Els missatges i les trucades estan xifrats d'extrem a extrem. Només les persones d'aquest xat els poden llegir, escoltar o compartir.",
        notice("Els missatges i les trucades estan xifrats d'extrem a extrem. Només les persones d'aquest xat els poden llegir, escoltar o compartir.")],
      ['<adjunt: 00000012-PHOTO-2021-06-03-10-11-12.jpg>', file('00000012-PHOTO-2021-06-03-10-11-12.jpg', 'image')],
      ['<adjunt: 00000013-AUDIO-2021-06-03-10-12-40.opus>', file('00000013-AUDIO-2021-06-03-10-12-40.opus', 'audio')],
      ['Rebut_2021.pdf • 2 pàgines <adjunt: 00000014-Rebut_2021.pdf>', file('00000014-Rebut_2021.pdf', 'document', undefined, 'Rebut_2021.pdf')],
      ['vídeo omès', left('video')],
      ['Videotrucada perduda', call('video', true)],
      ['Videotrucada perduda. Toca per tornar la trucada', call('video', true)],
      // Answered calls followed by their length.
      ['Videotrucada. 14 s', call('video', false)],
      ['Videotrucada. 3 min', call('video', false)],
      ['Videotrucada. Sense resposta', call('video', false)],
      ['Videotrucada de grup perduda', call('video', true, true)],
      ['Trucada de veu perduda', call('voice', true)],
      ["Aquest missatge s'ha suprimit.", deleted],
      ['Has suprimit aquest missatge.', deleted],
    ],
    guessed: [
      ["S'ha suprimit aquest missatge", deleted],
      ['imatge omesa', left('image')],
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
    ['a sentence ending in the document placeholder', 'the old document omitted'],
  ])('%s', (_, body) => {
    expect(readAsExport([[body, text(body)]])).toEqual([text(body)]);
  });
});
