import { describe, expect, it } from 'vitest';
import type { z } from 'zod';

import './zodWithoutEval';
import { compiled, misfit } from './fastCheck';
import { replies } from './generated/commands';

// Values made from a shape's own definition: the fast check must answer as zod does for every
// reply shape of the catalogue, on values that fit and on the same values bent out of shape.
type Def = { type: string; [key: string]: unknown };
const defOf = (schema: unknown) => (schema as { _zod: { def: Def } })._zod.def;

function random(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

const oddValues = [{}, [], 0, 1.5, -1, 'x', '', true, null, { a: 1 }, [1, 2]];

function sample(schema: z.ZodType, next: () => number, depth = 0): unknown {
  const def = defOf(schema);
  switch (def.type) {
    case 'object': {
      const out: Record<string, unknown> = {};
      for (const [key, field] of Object.entries(def.shape as Record<string, z.ZodType>)) {
        if (defOf(field).type === 'optional' && next() < 0.3) continue;
        out[key] = sample(field, next, depth + 1);
      }
      return out;
    }
    case 'array': {
      const exact = (def.checks as { _zod: { def: { length?: number } } }[] | undefined)?.[0]?._zod.def.length;
      const length = exact ?? (depth > 3 ? 0 : Math.floor(next() * 4));
      return Array.from({ length }, () => sample(def.element as z.ZodType, next, depth + 1));
    }
    case 'tuple':
      return (def.items as z.ZodType[]).map((item) => sample(item, next, depth + 1));
    case 'nullable':
      return next() < 0.3 ? null : sample(def.innerType as z.ZodType, next, depth);
    case 'optional':
      return sample(def.innerType as z.ZodType, next, depth);
    case 'string':
      return ['', 'Beta', 'Café', '2025-06-15'][Math.floor(next() * 4)];
    case 'number': {
      const whole = (def.checks as { _zod: { def: { format?: string } } }[] | undefined)?.some((c) => c._zod.def.format === 'safeint');
      return (whole ? [0, 3, 1e6, 7] : [0, 3, 12.5, 1e6])[Math.floor(next() * 4)];
    }
    case 'boolean':
      return next() < 0.5;
    default:
      return [...oddValues, Array.from({ length: 12 }, () => 1), { fine: 2 }].find((v) => schema.safeParse(v).success);
  }
}

/** Every place in `value` (its leaves and its containers), as paths. */
function places(value: unknown, path: (string | number)[] = []): (string | number)[][] {
  if (typeof value !== 'object' || value === null) return [path];
  const keys = Array.isArray(value) ? value.map((_, i) => i) : Object.keys(value);
  return [path, ...keys.flatMap((key) => places((value as Record<string | number, unknown>)[key], [...path, key]))];
}

function bent(value: unknown, path: (string | number)[], how: (parent: Record<string | number, unknown>, key: string | number) => void) {
  const copy = structuredClone(value);
  if (path.length === 0) return copy;
  let parent = copy as Record<string | number, unknown>;
  for (const key of path.slice(0, -1)) parent = parent[key] as Record<string | number, unknown>;
  how(parent, path[path.length - 1]);
  return copy;
}

function answersAsZod(schema: z.ZodType, value: unknown) {
  const zod = schema.safeParse(value);
  const fast = compiled(schema)(value);
  if (!zod.success) expect(fast).toBe(misfit);
  else if (fast !== misfit) expect(fast).toStrictEqual(zod.data);
}

describe('the fast reply check', () => {
  const shapes = Object.entries(replies) as [string, z.ZodType][];

  it.each(shapes)('accepts what fits %s and answers what zod answers', (_, schema) => {
    for (let seed = 1; seed <= 20; seed++) {
      const value = sample(schema, random(seed));
      expect(schema.safeParse(value).success).toBe(true);
      expect(compiled(schema)(value)).toStrictEqual(schema.parse(value));
    }
  });

  it.each(shapes)('refuses what zod refuses of %s bent out of shape', (_, schema) => {
    for (let seed = 1; seed <= 6; seed++) {
      const value = sample(schema, random(seed));
      for (const path of places(value)) {
        for (const odd of oddValues) answersAsZod(schema, bent(value, path, (parent, key) => (parent[key] = odd)));
        answersAsZod(schema, bent(value, path, (parent, key) => delete parent[key]));
        answersAsZod(schema, bent(value, path, (parent, key) => (parent[key] = undefined)));
      }
      answersAsZod(schema, bent(value, [], () => {}));
      if (typeof value === 'object' && value !== null && !Array.isArray(value)) answersAsZod(schema, { ...value, extra: 1 });
    }
  });

  it.each([
    ['a fraction for an integer', 7.5],
    ['a negative count', -1],
    ['an integer past the safe ones', 2 ** 60],
    ['infinity', Infinity],
    ['not a number', NaN],
  ])('refuses %s as zod does', (_, bad) => {
    const [, schema] = shapes.find(([command]) => command === 'get_app_info')!;
    const value = sample(schema, random(1)) as Record<string, unknown>;
    for (const key of Object.keys(value)) answersAsZod(schema, { ...value, [key]: bad });
  });
});
