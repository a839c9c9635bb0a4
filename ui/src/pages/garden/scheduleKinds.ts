import { Scissors, Sprout, Sun, Wheat, type LucideIcon } from 'lucide-react';

export interface ScheduleKindLook {
  label: string;
  icon: LucideIcon;
  color: string;
}

const plant: ScheduleKindLook = { label: 'Direct plant', icon: Sprout, color: 'oklch(52.7% .154 150.069)' };

export const scheduleKinds: Record<string, ScheduleKindLook> = {
  seed_start: { label: 'Start seeds', icon: Sprout, color: 'oklch(59.6% .145 163.225)' },
  transplant: { label: 'Transplant', icon: Sun, color: 'oklch(66.6% .179 58.318)' },
  plant,
  harvest_start: { label: 'Harvest window opens', icon: Wheat, color: 'oklch(64.6% .222 41.116)' },
  harvest_end: { label: 'Harvest window closes', icon: Scissors, color: 'oklch(58.6% .253 17.585)' },
};

/** A kind outside the table looks like a direct planting. */
export const lookOfKind = (kind: string): ScheduleKindLook =>
  Object.hasOwn(scheduleKinds, kind) ? scheduleKinds[kind] : plant;

export const plantingKinds = new Set(['seed_start', 'transplant', 'plant']);
export const harvestKinds = new Set(['harvest_start', 'harvest_end']);
