// The accessibility sweep (support/accessibilitySweep.mjs) of an empty farm, at the window's
// smallest size and at 1280 × 820: the pages' empty states and their dialogs for new records.
import { accessibilitySweep } from "./support/accessibilitySweep.mjs";

for (const size of [[1024, 640], [1280, 820]]) accessibilitySweep("empty", size);
