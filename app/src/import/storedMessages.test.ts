import { describe, expect, it } from 'vitest';
import type { Message } from '../records';
import { parseChat } from './chatExport';
import { interpretStoredMessage, interpretStoredMessages } from './storedMessages';

const TS = '2023-02-13T09:15:00';
const stored = (id: number, text: string, extra: Partial<Message> = {}): Message => ({ id, ts: TS, sender: 'Jonas', kind: 'text', text, ...extra });

describe('stored messages in the export’s own wording', () => {
  it('reads each one as the parser reads the same line of an export', () => {
    const texts = [
      'Diese Nachricht wurde gelöscht.',
      'Bild weggelassen',
      'IMG-20230213-WA0001.jpg (Datei angehängt)',
      'Verpasster Sprachanruf',
      'UMFRAGE:\nPizza?\nOPTION: Ja (2 Stimmen)\nOPTION: Nein (0 Stimmen)',
      'Standort: https://maps.google.com/?q=52.520008,13.404954',
      'null',
      'Hallo, wie geht’s?',
    ];
    const exported = parseChat(texts.map((t) => `13.02.23, 09:15 - Jonas: ${t}`).join('\n')).messages;
    const read = texts.map((t, i) => interpretStoredMessage(stored(i, t)));
    expect(read).toEqual(exported.map(({ raw: _raw, ...record }) => record));
    expect(read.map((m) => m.kind)).toEqual(['text', 'media', 'media', 'text', 'text', 'text', 'media', 'text']);
  });

  it('keeps the same record, not a copy, for ordinary texts and already read ones', () => {
    const plain = stored(0, 'Guten Morgen');
    const deleted = stored(1, 'Diese Nachricht wurde gelöscht', { deleted: true });
    const notice: Message = { id: 2, ts: TS, sender: null, kind: 'system', text: 'Bild weggelassen' };
    for (const message of [plain, deleted, notice]) expect(interpretStoredMessage(message)).toBe(message);
  });

  it('keeps its own id, raw lines and edited mark', () => {
    const read = interpretStoredMessage(stored(7, 'Bild weggelassen', { id: 'm-7', edited: true, raw: 'raw line' }));
    expect(read).toEqual({
      id: 'm-7', ts: TS, sender: 'Jonas', kind: 'media', edited: true, raw: 'raw line',
      attachment: { fileName: '', mediaKey: null, kind: 'image', omitted: true },
    });
  });

  it('replaces records in the same list', () => {
    const list = [stored(0, 'hi'), stored(1, 'Ce message a été supprimé')];
    const first = list[0];
    expect(interpretStoredMessages(list)).toBe(list);
    expect(list[0]).toBe(first);
    expect(list[1]).toEqual({ id: 1, ts: TS, sender: 'Jonas', kind: 'text', deleted: true });
  });
});
