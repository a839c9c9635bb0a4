import { z } from 'zod';

// The page's policy refuses eval, so zod's compiled object parsers can never run here. Unless told
// beforehand, zod tries `Function('')` when it builds its first object shape; the refusal is a
// policy violation, whose report has the engine parse the whole one-script page once more (more
// than 100 ms of the start in Chromium).
z.config({ jitless: true });
