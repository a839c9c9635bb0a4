import { describe, expect, it } from 'vitest';

import { excerpt } from './excerpt';

const a = (n: number) => 'a'.repeat(n);
const sprout = '\u{1F331}'; // two UTF-16 code units

describe('excerpt', () => {
  it.each([
    ['a text of exactly the limit stays whole', a(280), a(280)],
    ['one unit more is cut to the limit with an ellipsis', a(281), `${a(280)}…`],
    ['a pair that would be split is left out whole', a(279) + sprout + 'b', `${a(279)}…`],
    ['a pair that ends at the limit stays', a(278) + sprout + 'b', `${a(278)}${sprout}…`],
    ['a pair that fits with the text stays', a(278) + sprout, a(278) + sprout],
    ['line breaks stay', `${'line\n'.repeat(60)}`, `${'line\n'.repeat(56)}…`],
  ])('%s', (_case, text, expected) => {
    expect(excerpt(text, 280)).toBe(expected);
  });
});
