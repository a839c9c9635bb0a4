import { Moon, Sun, SunMoon } from 'lucide-react';
import { z } from 'zod';
import { create } from 'zustand';
import { persist, type PersistStorage } from 'zustand/middleware';

export type ThemeMode = 'system' | 'light' | 'dark';

export const themeOptions = [
  { value: 'system', label: 'System', icon: SunMoon },
  { value: 'light', label: 'Light', icon: Sun },
  { value: 'dark', label: 'Dark', icon: Moon },
] as const satisfies readonly { value: ThemeMode; label: string; icon: unknown }[];

interface ThemeState {
  mode: ThemeMode;
  setMode: (mode: ThemeMode) => void;
}

type SavedTheme = Pick<ThemeState, 'mode'>;

const savedEntry = z.object({
  state: z.object({ mode: z.enum(['system', 'light', 'dark']) }),
  version: z.literal(0),
});

const darkScheme = () => window.matchMedia('(prefers-color-scheme: dark)');

// Local storage may be refused (private mode, a full disk): the theme then works for this page's
// life without being saved. An entry of another version or form is not used.
const themeStorage: PersistStorage<SavedTheme> = {
  getItem(name) {
    try {
      const text = window.localStorage.getItem(name);
      const saved = text === null ? undefined : savedEntry.safeParse(JSON.parse(text));
      return saved?.success ? saved.data : null;
    } catch {
      return null;
    }
  },
  setItem(name, value) {
    try {
      window.localStorage.setItem(name, JSON.stringify(value));
    } catch {
      // unsaved, see above
    }
  },
  removeItem(name) {
    try {
      window.localStorage.removeItem(name);
    } catch {
      // unsaved, see above
    }
  },
};

/** Puts the class "dark" on the document root for "dark", or for "system" when the system prefers dark. */
export function applyTheme(mode: ThemeMode): void {
  const root = document.documentElement;
  root.classList.remove('dark');
  if (mode === 'dark' || (mode === 'system' && darkScheme().matches)) root.classList.add('dark');
}

export const useThemeStore = create<ThemeState>()(
  persist(
    (set) => ({
      mode: 'system',
      setMode: (mode) => {
        set({ mode });
        applyTheme(mode);
      },
    }),
    { name: 'fennmoor-theme', version: 0, storage: themeStorage, partialize: ({ mode }) => ({ mode }) },
  ),
);

/** Applies the saved mode and follows the system's scheme while the mode is "system"; once per page. */
export function initTheme(): void {
  applyTheme(useThemeStore.getState().mode);
  darkScheme().addEventListener('change', () => {
    if (useThemeStore.getState().mode === 'system') applyTheme('system');
  });
}
