import { describe, expect, it } from 'vitest';

import { dayCellLabel } from './dayCellLabel';

const saturday = new Date(2026, 11, 12);
const indicator = (has_text: boolean, tag_count: number, attachment_count: number) => ({ entry_date: '2026-12-12', has_text, tag_count, attachment_count });

describe('dayCellLabel', () => {
  it.each([
    ['a day without records', undefined, 'Saturday, December 12, 2026'],
    ['an entry with two tags and a photo', indicator(true, 2, 1), 'Saturday, December 12, 2026: entry, 2 tags, 1 photo'],
    ['photos without text', indicator(false, 0, 3), 'Saturday, December 12, 2026: 3 photos'],
    ['one tag', indicator(true, 1, 0), 'Saturday, December 12, 2026: entry, 1 tag'],
  ])('names the date and what it holds for %s, not bare numbers', (_, given, expected) => {
    expect(dayCellLabel(saturday, given)).toBe(expected);
  });
});
