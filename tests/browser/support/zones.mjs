// Runs a suite once in each of two time zones, side by side: one west of UTC and one east of it,
// so that a page that took the UTC day for the local one is a day off in one of them.
import { describe } from "node:test";

const timezoneIds = ["America/Los_Angeles", "Pacific/Auckland"];

/**
 * `perZone` holds, under each zone's id, what the suite needs of that zone (its instants and the
 * texts expected there); `body` runs in each zone with that and the zone's `timezoneId`.
 */
export function inBothZones(title, perZone, body) {
  describe(title, { concurrency: true }, () => {
    for (const timezoneId of timezoneIds) {
      describe(`in ${timezoneId}`, { concurrency: 1 }, () => body({ timezoneId, ...perZone[timezoneId] }));
    }
  });
}
