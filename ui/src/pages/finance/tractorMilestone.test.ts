import { describe, expect, it } from 'vitest';

import type { TractorStatus } from '../../lib/shapes';
import { milestoneOf } from './tractorMilestone';

const status = (current: number, next: number | null): TractorStatus => ({
  current_hours: current,
  total_sessions: 0,
  total_fuel_gal: 0,
  total_service_cost: 0,
  next_service_hours: next,
  hours_until_next_service: next === null ? null : next - current,
  last_service_hours: null,
  last_service_type: null,
});

describe('the milestone card', () => {
  it.each([
    ['no data', status(0, 250), false, 0],
    ['25.1 hours left', status(224.9, 250), false, 89.96],
    ['exactly 25 hours left', status(225, 250), true, 90],
    ['20 hours left', status(230, 250), true, 92],
    ['300 hours against 500', status(300, 500), false, 60],
  ])('%s', (_name, s, highlight, fill) => {
    const m = milestoneOf(s);
    expect(m.highlight).toBe(highlight);
    expect(m.fillPercent).toBeCloseTo(fill, 6);
  });
  it('has no milestone before the status arrives or past the last one', () => {
    expect(milestoneOf(undefined)).toMatchObject({ current: 0, next: null, highlight: false });
    expect(milestoneOf(status(2400, null))).toMatchObject({ next: null, highlight: false, fillPercent: 0 });
  });
});
