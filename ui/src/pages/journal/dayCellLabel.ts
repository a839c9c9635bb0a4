import { format } from 'date-fns';

import type { JournalDayIndicator } from '../../lib/shapes';

const counted = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

/** What a day's button says to a screen reader: its full date, then what the day holds. */
export function dayCellLabel(day: Date, indicator: JournalDayIndicator | undefined): string {
  const held = [
    indicator?.has_text ? 'entry' : null,
    indicator && indicator.tag_count > 0 ? counted(indicator.tag_count, 'tag', 'tags') : null,
    indicator && indicator.attachment_count > 0 ? counted(indicator.attachment_count, 'photo', 'photos') : null,
  ].filter((part) => part !== null);
  const date = format(day, 'EEEE, MMMM d, yyyy');
  return held.length === 0 ? date : `${date}: ${held.join(', ')}`;
}
