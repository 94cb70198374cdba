// The desktop shell's lists and how each action changes them. Pure, so the rules read in one place.
import type { OpenResult } from '../records';
import type { LibraryEntry } from '../library/entry';

export interface ShellState {
  library: LibraryEntry[];
  /** Open results received in this run, at most one per memory id. */
  opened: OpenResult[];
  activeId: string | null;
}

export const EMPTY_SHELL: ShellState = { library: [], opened: [], activeId: null };

/** The first result for an id stays: a chat keeps what it already shows. */
function withOpened(opened: OpenResult[], result: OpenResult): OpenResult[] {
  return opened.some((known) => known.id === result.id) ? opened : [...opened, result];
}

/** The memory the chat view shows; none means the home screen. */
export function shownMemory(state: ShellState): OpenResult | undefined {
  return state.activeId === null ? undefined : state.opened.find((result) => result.id === state.activeId);
}

/**
 * `replace`: the import changed what is under the id, as an export joined to a kept chat does, so its new
 * result stands for it; a memory imported again keeps the result it already shows.
 */
export function afterImport(state: ShellState, entry: LibraryEntry, result: OpenResult, replace = false): ShellState {
  return {
    library: [entry, ...state.library.filter((other) => other.id !== entry.id)],
    opened: replace ? [...state.opened.filter((known) => known.id !== result.id), result] : withOpened(state.opened, result),
    activeId: entry.id,
  };
}

export type Selection =
  | { kind: 'show'; state: ShellState }
  | { kind: 'reopen'; entry: LibraryEntry }
  | { kind: 'unknown' };

/** An opened memory shows at once, without asking the host; a listed one has to be reopened. */
export function select(state: ShellState, id: string): Selection {
  if (state.opened.some((result) => result.id === id)) return { kind: 'show', state: { ...state, activeId: id } };
  const entry = state.library.find((candidate) => candidate.id === id);
  return entry ? { kind: 'reopen', entry } : { kind: 'unknown' };
}

/**
 * The requested id becomes active even when the file turned out to hold another memory; then
 * no open result matches it and the home screen stays.
 */
export function afterReopen(state: ShellState, id: string, result: OpenResult): ShellState {
  return { ...state, opened: withOpened(state.opened, result), activeId: id };
}

export function afterRemove(state: ShellState, id: string, kept: LibraryEntry[]): ShellState {
  return {
    library: kept,
    opened: state.opened.filter((result) => result.id !== id),
    activeId: state.activeId === id ? null : state.activeId,
  };
}

/** Leaving the chat keeps the memory opened, so going back to it is immediate. */
export function afterBack(state: ShellState): ShellState {
  return { ...state, activeId: null };
}
