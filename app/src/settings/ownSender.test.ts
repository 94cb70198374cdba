import { describe, expect, it } from 'vitest';
import { resolveMeSender, resolveTitle } from './ownSender';

describe('resolveMeSender', () => {
  it.each([
    ['saved participant', 'Luis', 'Luis'],
    ['saved name that is not a participant', 'Pedro', 'Ana'],
    ['saved name in another letter case', 'luis', 'Ana'],
    ['empty saved name', '', 'Ana'],
    ['nothing saved', undefined, 'Ana'],
    ['saved value that is not text', 5, 'Ana'],
  ])('%s', (_name, savedMeSender, expected) => {
    expect(resolveMeSender({ savedMeSender, manifestMeSender: 'Ana', participants: ['Ana', 'Luis'] })).toBe(expected);
  });
});

describe('resolveTitle', () => {
  it.each([
    ['own title always wins', 'Viaje', 'Ana y Luis', ['Ana', 'Luis'], 'Ana', 'Viaje'],
    ['two people: the other one', 'Ana y Luis', 'Ana y Luis', ['Ana', 'Luis'], 'Ana', 'Luis'],
    ['two people, the other one picked as me', 'Ana y Luis', 'Ana y Luis', ['Ana', 'Luis'], 'Luis', 'Ana'],
    ['two people with the own name', 'Chat', 'Chat', ['Ana', 'Ana'], 'Ana', 'Chat'],
    ['three people', 'Familia', 'Familia', ['Ana', 'Luis', 'Eva'], 'Ana', 'Familia'],
    ['no participants', 'Chat', 'Chat', [], 'Ana', 'Chat'],
  ])('%s', (_name, manifestTitle, manifestDisplayName, participants, activeMeSender, expected) => {
    expect(resolveTitle({ manifestTitle, manifestDisplayName, participants, activeMeSender })).toBe(expected);
  });
});
