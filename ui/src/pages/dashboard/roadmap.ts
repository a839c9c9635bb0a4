import { navGroups } from '../../shell/navigation';

/** The phases of the build, each naming the sidebar group whose modules it delivered. */
export const roadmap = [
  { phase: 0, title: 'Scaffold', group: 'Home' },
  { phase: 1, title: 'Foundation', group: 'Foundation' },
  { phase: 2, title: 'Core Farm', group: 'Core Farm' },
  { phase: 3, title: 'Household', group: 'Household' },
  { phase: 4, title: 'Planning', group: 'Planning' },
  { phase: 5, title: 'Home Maintenance', group: 'Home Maintenance' },
  { phase: 6, title: 'Finance & Equipment', group: 'Finance & Equipment' },
  { phase: 7, title: 'Polish', group: 'Home' },
];

export const completedPhases = new Set([0, 1, 2, 3, 4, 5, 6, 7]);

/** The labels of a group's modules in the sidebar's order, joined by " · "; empty for a group that does not exist. */
export function groupModuleLine(group: string): string {
  const found = navGroups.find((g) => g.title === group);
  return found ? found.modules.map((m) => m.label).join(' · ') : '';
}
