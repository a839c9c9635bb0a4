// Reply shapes of the page. The records' own shapes are generated from the core's command table
// (./generated/shapes.ts); this module adds the reply of a command that returns nothing and the
// few rules that a field's C++ type cannot express. The generated catalogue of commands
// (./generated/commands.ts) names every reply's records through this module, so a record refined
// here is checked by its rule wherever a reply carries it.
import { z } from 'zod';

import * as generated from './generated/shapes';

export * from './generated/shapes';

/** A command that returns nothing answers null (or no value); the call resolves with nothing. */
export const nothing = z
  .null()
  .optional()
  .transform(() => undefined);

/**
 * A grade map: an object whose values are all numbers passes unchanged, any other object passes
 * as an empty map, and anything that is not an object (null, a list, a number, a text) fails.
 */
export const numberMap = z
  .record(z.string(), z.unknown())
  .transform((map): Record<string, number> =>
    Object.values(map).every((v) => typeof v === 'number') ? (map as Record<string, number>) : {},
  );

/** One value per month of the year, exactly twelve. */
export const twelveMonths = z.array(z.number()).length(12);

// The core keeps a garlic record's grade map as free JSON; the page takes it by the rule above.
export const GarlicRecord = generated.GarlicRecord.extend({ size_grade_distribution: numberMap });
export type GarlicRecord = z.output<typeof GarlicRecord>;

// Every row of the year at a glance holds one value per month.
export const YearAtAGlanceRow = generated.YearAtAGlanceRow.extend({ months: twelveMonths });
export type YearAtAGlanceRow = z.output<typeof YearAtAGlanceRow>;
export const YearAtAGlance = generated.YearAtAGlance.extend({ rows: z.array(YearAtAGlanceRow) });
export type YearAtAGlance = z.output<typeof YearAtAGlance>;
