// jsdom has no matchMedia; the tests stand in for the system's colour-scheme preference.
import { afterEach } from 'vitest';
import { cleanup } from '@testing-library/react';

type Listener = (event: MediaQueryListEvent) => void;

const listeners = new Set<Listener>();
let prefersDark = false;

/** A light system with no page listening, as at the start of each test. */
export function resetSystemScheme(): void {
  listeners.clear();
  prefersDark = false;
}

/** Switches the emulated system scheme and tells the page, as the system does. */
export function setSystemDark(dark: boolean): void {
  prefersDark = dark;
  for (const listener of listeners) listener({ matches: dark } as MediaQueryListEvent);
}

window.matchMedia = (query: string) =>
  ({
    media: query,
    get matches() {
      return query === '(prefers-color-scheme: dark)' && prefersDark;
    },
    addEventListener: (_type: string, listener: Listener) => listeners.add(listener),
    removeEventListener: (_type: string, listener: Listener) => listeners.delete(listener),
  }) as unknown as MediaQueryList;

afterEach(() => cleanup());
