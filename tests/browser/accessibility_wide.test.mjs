// The accessibility sweep (support/accessibilitySweep.mjs) of the ten-year farm at 1280 × 820.
import { accessibilitySweep } from "./support/accessibilitySweep.mjs";

accessibilitySweep("ten-year", [1280, 820]);
