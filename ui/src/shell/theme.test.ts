import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { resetSystemScheme, setSystemDark } from '../test-setup';

// The store reads local storage when it is created, so each case loads a fresh copy.
async function loadTheme() {
  vi.resetModules();
  return import('./theme');
}

const isDark = () => document.documentElement.classList.contains('dark');

beforeEach(() => {
  localStorage.clear();
  resetSystemScheme();
  document.documentElement.classList.remove('dark');
});

afterEach(() => vi.restoreAllMocks());

describe('useThemeStore', () => {
  it('saves the mode under "fennmoor-theme" as exactly the state and version 0', async () => {
    const { useThemeStore } = await loadTheme();
    useThemeStore.getState().setMode('dark');
    expect(localStorage.getItem('fennmoor-theme')).toBe('{"state":{"mode":"dark"},"version":0}');
    expect(isDark()).toBe(true);
  });

  it.each([
    ['nothing saved', 'system', null],
    ['light saved', 'light', '{"state":{"mode":"light"},"version":0}'],
    ['dark saved', 'dark', '{"state":{"mode":"dark"},"version":0}'],
    ['another version', 'system', '{"state":{"mode":"dark"},"version":1}'],
    ['no version', 'system', '{"state":{"mode":"dark"}}'],
    ['an unknown mode', 'system', '{"state":{"mode":"sepia"},"version":0}'],
    ['text that is not JSON', 'system', '{"state":'],
  ])('with %s the store starts in "%s"', async (_, mode, saved) => {
    if (saved !== null) localStorage.setItem('fennmoor-theme', saved);
    const { useThemeStore } = await loadTheme();
    expect(useThemeStore.getState().mode).toBe(mode);
  });

  it('applies the saved mode at start-up, before anything renders', async () => {
    localStorage.setItem('fennmoor-theme', '{"state":{"mode":"dark"},"version":0}');
    const { initTheme } = await loadTheme();
    initTheme();
    expect(isDark()).toBe(true);
  });

  it.each([
    ['system', [true, false]],
    ['light', [false, false]],
    ['dark', [true, true]],
  ] as const)('in "%s" mode, the system turning dark and light again gives dark: %j', async (mode, expected) => {
    const { initTheme, useThemeStore } = await loadTheme();
    initTheme();
    useThemeStore.getState().setMode(mode);
    setSystemDark(true);
    const afterDark = isDark();
    setSystemDark(false);
    expect([afterDark, isDark()]).toEqual(expected);
  });

  it('keeps working unsaved when local storage refuses writes', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('quota exceeded', 'QuotaExceededError');
    });
    const { useThemeStore } = await loadTheme();
    useThemeStore.getState().setMode('dark');
    expect(useThemeStore.getState().mode).toBe('dark');
    expect(isDark()).toBe(true);
    expect(localStorage.getItem('fennmoor-theme')).toBeNull();
  });
});
