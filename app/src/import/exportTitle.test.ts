import { describe, expect, it } from 'vitest';
import { chatTitleFromName, chatTitleOf, isChatFileName } from './exportTitle';

describe('chatTitleFromName', () => {
  it.each([
    // Seen in real exports and issue threads.
    ['WhatsApp Chat with Ana.txt', 'Ana'],
    ['Chat de WhatsApp con Ana María.txt', 'Ana María'],
    ['Discussion WhatsApp avec XXX.txt', 'XXX'],
    ['WhatsApp Chat - Familie 👨‍👩‍👧.zip', 'Familie 👨‍👩‍👧'],
    ['Chat WhatsApp s uživatelem Petr Novák.txt', 'Petr Novák'],
    ['Чат WhatsApp с контактом Иван.txt', 'Иван'],
    ["צ'אט WhatsApp עם דנה כהן.txt", 'דנה כהן'],
    ['Czat WhatsApp z Kasią.txt', 'Kasią'],
    // The forms of the other languages' tables.
    ['WhatsApp Chat mit Jonas.txt', 'Jonas'],
    ['Conversa do WhatsApp com Ana.zip', 'Ana'],
    ['Chat WhatsApp con Giulia.txt', 'Giulia'],
    ['WhatsApp-chat met Sanne.txt', 'Sanne'],
    ['Чат WhatsApp с Иваном.txt', 'Иваном'],
    ['Mehmet ile WhatsApp Sohbeti.txt', 'Mehmet'],
    ['Chat WhatsApp dengan Budi.txt', 'Budi'],
    ['دردشة WhatsApp مع سارة.txt', 'سارة'],
    ['Xat de WhatsApp amb Jordi.txt', 'Jordi'],
    ['WhatsApp-chatt med Erik.txt', 'Erik'],
    ['与+86 138 0013 4477的 WhatsApp 聊天.txt', '+86 138 0013 4477'],
    ['與小明的 WhatsApp 對話.zip', '小明'],
    ['민수님과의 WhatsApp 대화.txt', '민수'],
    // A second download's number, and a name inside a folder of the archive.
    ['WhatsApp Chat with Ana (1).zip', 'Ana'],
    ['export/WhatsApp Chat with Luis.txt', 'Luis'],
  ])('%s → %s', (name, title) => {
    expect(chatTitleFromName(name)).toBe(title);
  });

  it.each(['_chat.txt', 'notes.txt', 'WhatsApp Chat with .txt', 'chat.zip', ''])('%s carries no name', (name) => {
    expect(chatTitleFromName(name)).toBeNull();
  });

  it('takes the first name that carries one: the chat file before the archive', () => {
    expect(chatTitleOf(['_chat.txt', 'WhatsApp Chat - Ana.zip'])).toBe('Ana');
    expect(chatTitleOf(['WhatsApp Chat mit Jonas.txt', 'WhatsApp Chat - Ana.zip'])).toBe('Jonas');
    expect(chatTitleOf(['_chat.txt', 'export.zip'])).toBeNull();
  });
});

describe('isChatFileName', () => {
  it.each([
    ['a/_chat.txt', true],
    ['WhatsApp Chat mit Jonas.txt', true],
    ['Discussion WhatsApp avec Léa.txt', true],
    ['Discussion WhatsApp avec Léa.zip', false],
    ['notes.txt', false],
    ['my_chat.txt', false],
  ])('%s → %s', (path, expected) => {
    expect(isChatFileName(path)).toBe(expected);
  });
});
