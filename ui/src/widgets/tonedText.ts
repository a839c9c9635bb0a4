import type { CSSProperties } from 'react';

import { textTones } from '../lib/contrast';

/** The classes of a text in a record's own colour, with `tonedTextStyle` of that colour. */
export const tonedTextClass = 'text-(--tone-light) dark:text-(--tone-dark)';

/** The readable text colours of `color` in both schemes, for `tonedTextClass`. */
export function tonedTextStyle(color: string): CSSProperties {
  const tones = textTones(color);
  return { '--tone-light': tones.light, '--tone-dark': tones.dark } as CSSProperties;
}
