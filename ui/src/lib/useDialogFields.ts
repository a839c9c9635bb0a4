import { useCallback, useState } from 'react';

/**
 * A dialog's field values, loaded by `load` whenever one of `sources` changes identity (another
 * record, a record reloaded with other values, or none after a record) and kept as last entered
 * otherwise: closing and reopening on the same record, or adding one new record after another.
 * The query cache keeps the identity of a record whose values did not change, so a reload alone
 * does not count as a change.
 */
export function useDialogFields<T>(sources: readonly unknown[], load: () => T) {
  const [state, setState] = useState(() => ({ sources, fields: load() }));
  let current = state;
  if (state.sources.length !== sources.length || state.sources.some((s, i) => s !== sources[i])) {
    current = { sources, fields: load() };
    setState(current);
  }
  const update = useCallback((changes: Partial<T>) => {
    setState((s) => ({ ...s, fields: { ...s.fields, ...changes } }));
  }, []);
  return [current.fields, update] as const;
}

/** The number that a number input's text holds; an emptied input counts as 0. */
export function numberOf(text: string): number {
  const value = Number(text);
  return text.trim() === '' || Number.isNaN(value) ? 0 : value;
}

/** A number input's text as a number, or null when it is empty. */
export function optionalNumberOf(text: string): number | null {
  return text.trim() === '' ? null : Number(text);
}

type TextKey<T> = { [K in keyof T]: T[K] extends string ? K : never }[keyof T];

/** Binds text inputs to a dialog's text fields: `{...text('name')}` shows the field and keeps what is typed. */
export function textBinding<T>(fields: T, update: (changes: Partial<T>) => void) {
  return (key: TextKey<T>) => ({
    value: fields[key] as string,
    onChange: (e: { target: { value: string } }) => update({ [key]: e.target.value } as Partial<T>),
  });
}
