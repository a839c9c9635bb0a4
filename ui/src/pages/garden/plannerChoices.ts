import type { Crop } from '../../lib/shapes';

// Taken once when the page's script starts: the list stays the same across New Year while the
// application stays open.
const startYear = new Date().getFullYear();

export const plannerYears = [startYear - 2, startYear - 1, startYear, startYear + 1];

export const cropColorChoices = [
  '#16a34a',
  '#0f766e',
  '#ca8a04',
  '#dc2626',
  '#be185d',
  '#7c3aed',
  '#6366f1',
  '#0284c7',
  '#ea580c',
  '#a16207',
];

/** What a screen reader calls each chip colour: a hex text says nothing to a listener. */
export const cropColorNames: Record<string, string> = {
  '#16a34a': 'green',
  '#0f766e': 'teal',
  '#ca8a04': 'mustard',
  '#dc2626': 'red',
  '#be185d': 'pink',
  '#7c3aed': 'violet',
  '#6366f1': 'indigo',
  '#0284c7': 'blue',
  '#ea580c': 'orange',
  '#a16207': 'brown',
};

/** A filter that is blank after trimming passes every crop; otherwise it is matched as typed, spaces included. */
export function cropsPassingFilter(crops: readonly Crop[], filter: string): Crop[] {
  if (filter.trim() === '') return [...crops];
  const needle = filter.toLowerCase();
  return crops.filter((c) => c.name.toLowerCase().includes(needle) || c.variety.toLowerCase().includes(needle));
}

/** "Tomato" or "Tomato — Brandywine". */
export const cropTitle = (name: string, variety: string) => (variety === '' ? name : `${name} — ${variety}`);
