// The accessibility sweep (support/accessibilitySweep.mjs) of the ten-year farm at the window's
// smallest size, where the wide tables scroll inside their cards.
import { accessibilitySweep } from "./support/accessibilitySweep.mjs";

accessibilitySweep("ten-year", [1024, 640]);
