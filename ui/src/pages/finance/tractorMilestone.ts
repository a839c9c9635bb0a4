import type { TractorStatus } from '../../lib/shapes';

/** The status as the page draws it: 0 and no milestone until it has arrived. */
export function milestoneOf(status: TractorStatus | undefined) {
  const current = status?.current_hours ?? 0;
  const next = status?.next_service_hours ?? null;
  const left = status?.hours_until_next_service ?? null;
  return {
    current,
    next,
    left,
    highlight: left !== null && left <= 25,
    // The whole meter reading against the milestone, not the hours since the one before it.
    fillPercent: next === null || next <= 0 ? 0 : Math.min(100, (current / next) * 100),
  };
}
