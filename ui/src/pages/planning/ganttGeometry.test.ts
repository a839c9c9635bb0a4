import { describe, expect, it } from 'vitest';

import type { Planting } from '../../lib/shapes';
import {
  barSegments,
  chartHeight,
  chartWidth,
  dragWeeks,
  ganttLayout,
  monthCaptions,
  outlineBox,
  rowLabel,
  segmentBox,
  segmentOpacity,
} from './ganttGeometry';

let nextId = 1;
function planting(fields: Partial<Planting>): Planting {
  return {
    id: nextId++,
    crop_id: 1,
    bed_id: null,
    year: 2026,
    seed_start_date: null,
    transplant_date: null,
    planting_date: null,
    expected_harvest_start: null,
    expected_harvest_end: null,
    actual_harvest_date: null,
    quantity_planted: null,
    notes: '',
    created_at: '2026-01-01T00:00:00.000Z',
    updated_at: '2026-01-01T00:00:00.000Z',
    crop_name: 'Lettuce',
    crop_variety: '',
    crop_color: '#16a34a',
    bed_name: null,
    ...fields,
  };
}

describe('chart size', () => {
  it('is 1136 wide and one spare row taller than its lines', () => {
    expect(chartWidth).toBe(1136);
    expect([0, 1, 5].map(chartHeight)).toEqual([52, 80, 192]);
  });

  it('puts the month captions at their weeks', () => {
    expect(monthCaptions.slice(0, 3)).toEqual([
      { label: 'Jan', x: 182 },
      { label: 'Feb', x: 254 },
      { label: 'Mar', x: 326 },
    ]);
    expect(monthCaptions[11]).toEqual({ label: 'Dec', x: 1046 });
  });
});

describe('bar segments', () => {
  it.each([
    ['a planting date only grows for 8 weeks', { planting_date: '2026-03-02' }, [{ kind: 'growing', start: 10, end: 18 }]],
    ['seed start and harvest end only draw nothing', { seed_start_date: '2026-03-02', expected_harvest_end: '2026-06-01' }, []],
    [
      'a direct-sown template planting sows in its own week',
      {
        seed_start_date: '2026-03-02',
        planting_date: '2026-03-02',
        expected_harvest_start: '2026-04-27',
        expected_harvest_end: '2026-05-11',
      },
      [
        { kind: 'sowing', start: 10, end: 10 },
        { kind: 'growing', start: 10, end: 18 },
        { kind: 'harvest', start: 18, end: 20 },
      ],
    ],
    [
      'the transplant date is the plant week when there is one',
      { seed_start_date: '2026-03-02', transplant_date: '2026-03-30', planting_date: '2026-03-02', expected_harvest_start: '2026-05-25' },
      [
        { kind: 'sowing', start: 10, end: 14 },
        { kind: 'growing', start: 14, end: 22 },
      ],
    ],
    [
      'a date that names no day gives no week',
      { seed_start_date: '2026-02-30', planting_date: '2026-03-02', expected_harvest_start: '2026-04-27' },
      [{ kind: 'growing', start: 10, end: 18 }],
    ],
  ])('%s', (_, fields, expected) => {
    expect(barSegments(planting(fields))).toEqual(expected);
  });
});

describe('bar geometry', () => {
  it.each([
    [0, 1, 0.9],
    [0, 2, 0.45],
    [1, 2, 0.725],
    [1, 3, 0.45 + 0.55 / 3],
    [2, 3, 0.45 + (2 * 0.55) / 3],
  ])('segment %i of %i has opacity %f', (i, n, opacity) => {
    expect(segmentOpacity(i, n)).toBeCloseTo(opacity, 10);
  });

  it.each([
    ['a span of 8 weeks', { kind: 'growing', start: 10, end: 18 } as const, 0, { x: 342.5, width: 143 }],
    ['the same span dragged two weeks on', { kind: 'growing', start: 10, end: 18 } as const, 2, { x: 378.5, width: 143 }],
    ['a span within one week', { kind: 'sowing', start: 10, end: 10 } as const, 0, { x: 342.5, width: 2 }],
    ['a harvest into the next year', { kind: 'harvest', start: 51, end: 2 } as const, 0, { x: 1080.5, width: 2 }],
  ])('%s', (_, segment, offset, box) => {
    expect(segmentBox(segment, offset)).toEqual(box);
  });

  it('frames the row from its earliest start to its latest end', () => {
    const segments = [
      { kind: 'sowing', start: 10, end: 14 },
      { kind: 'growing', start: 14, end: 22 },
      { kind: 'harvest', start: 22, end: 24 },
    ] as const;
    expect(outlineBox(segments, 0)).toEqual({ x: 342, width: 252 });
    expect(outlineBox(segments, -1)).toEqual({ x: 324, width: 252 });
  });

  it.each([
    [40, 2],
    [8, 0],
    [9, 1],
    [-9, 0],
    [-10, -1],
    [27, 2],
    [-27, -1],
    [0, 0],
  ])('a drag of %i pixels is %i weeks', (dx, weeks) => {
    expect(dragWeeks(dx)).toBe(weeks);
  });
});

describe('rows and groups', () => {
  const plantings = [
    planting({ crop_name: 'Tomato', crop_variety: 'Brandywine', bed_name: null }),
    planting({ crop_name: 'Lettuce', bed_name: 'North' }),
    planting({ crop_name: 'Tomato', crop_variety: 'Sungold', bed_name: 'North' }),
    planting({ crop_name: 'Beans', bed_name: 'East' }),
  ];

  it('groups by bed, sorted, keeping the list order within a group, each name on a line of its own', () => {
    const { groups, rows, lines } = ganttLayout(plantings, 'bed');
    expect(groups).toEqual([
      { key: '— no bed —', captionRow: 0, firstRow: 1, rows: 1 },
      { key: 'East', captionRow: 2, firstRow: 3, rows: 1 },
      { key: 'North', captionRow: 4, firstRow: 5, rows: 2 },
    ]);
    expect(rows.map((r) => [r.row, rowLabel(r.planting, 'bed')])).toEqual([
      [1, 'Tomato · Brandywine'],
      [3, 'Beans'],
      [5, 'Lettuce'],
      [6, 'Tomato · Sungold'],
    ]);
    expect(lines).toBe(7);
  });

  it('groups by crop name, varieties together, a bedless planting labelled with a dash', () => {
    const { groups, rows } = ganttLayout(plantings, 'crop');
    expect(groups.map((g) => [g.key, g.rows])).toEqual([
      ['Beans', 1],
      ['Lettuce', 1],
      ['Tomato', 2],
    ]);
    expect(rows.map((r) => rowLabel(r.planting, 'crop'))).toEqual(['East', 'North', '—', 'North']);
  });
});
