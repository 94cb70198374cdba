import { describe, expect, it } from 'vitest';
import type { OpenResult } from '../records';
import type { LibraryEntry } from '../library/entry';
import { afterBack, afterImport, afterRemove, afterReopen, EMPTY_SHELL, select, type ShellState, shownMemory } from './shellState';

function entry(id: string, addedAt = '2024-01-01T00:00:00.000Z'): LibraryEntry {
  return { id, title: id, file: `kivoras/${id}.kivora`, addedAt };
}

function result(id: string, text = 'hola'): OpenResult {
  return {
    id,
    manifest: { title: id, displayName: id, meSender: 'Ana', participants: ['Ana'] },
    chat: { messages: [{ id: 1, ts: '2024-01-01T10:00:00', sender: 'Ana', kind: 'text', text }] },
    media: [],
    themes: [],
  };
}

const A = 'aaaaaaaaaaaaaaaa';
const B = 'bbbbbbbbbbbbbbbb';

describe('desktop shell state', () => {
  it('starts on the home screen', () => {
    expect(shownMemory(EMPTY_SHELL)).toBeUndefined();
  });

  it('shows an imported memory and lists it first', () => {
    const state = afterImport({ ...EMPTY_SHELL, library: [entry(B)] }, entry(A), result(A));
    expect(state.library.map((listed) => listed.id)).toEqual([A, B]);
    expect(shownMemory(state)?.id).toBe(A);
  });

  it('keeps the earlier open result when an opened memory is imported again, with its entry moved up', () => {
    const first = afterImport(EMPTY_SHELL, entry(A), result(A, 'primero'));
    const second = afterImport(afterBack(afterImport(first, entry(B), result(B))), entry(A, '2025-01-01T00:00:00.000Z'), result(A, 'segundo'));
    expect(second.library).toEqual([entry(A, '2025-01-01T00:00:00.000Z'), entry(B)]);
    expect(second.opened.map((opened) => opened.id)).toEqual([A, B]);
    expect(shownMemory(second)?.chat.messages[0].text).toBe('primero');
  });

  it('selects an opened memory without reopening it', () => {
    const home = afterBack(afterImport(EMPTY_SHELL, entry(A), result(A)));
    expect(shownMemory(home)).toBeUndefined();
    const selection = select(home, A);
    expect(selection.kind).toBe('show');
    if (selection.kind === 'show') expect(shownMemory(selection.state)?.id).toBe(A);
  });

  it('reopens a listed memory that is not opened, and ignores an unknown id', () => {
    const state: ShellState = { ...EMPTY_SHELL, library: [entry(A)] };
    expect(select(state, A)).toEqual({ kind: 'reopen', entry: entry(A) });
    expect(select(state, B)).toEqual({ kind: 'unknown' });
    expect(shownMemory(afterReopen(state, A, result(A)))?.id).toBe(A);
  });

  it('stays home when a reopened file holds another memory', () => {
    const state = afterReopen({ ...EMPTY_SHELL, library: [entry(A)] }, A, result(B));
    expect(state.activeId).toBe(A);
    expect(shownMemory(state)).toBeUndefined();
  });

  it('drops the open result and the active id of a removed memory', () => {
    const opened = afterImport(afterImport(EMPTY_SHELL, entry(B), result(B)), entry(A), result(A));
    const removed = afterRemove(opened, A, [entry(B)]);
    expect(removed).toEqual({ library: [entry(B)], opened: [result(B)], activeId: null });
    const other = afterRemove(opened, B, [entry(A)]);
    expect(other.activeId).toBe(A);
    expect(other.opened.map((kept) => kept.id)).toEqual([A]);
  });
});
