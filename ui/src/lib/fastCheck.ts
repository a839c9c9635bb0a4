import type { z } from 'zod';

// A reply's check in plain comparisons, made once per shape from the shape itself. Without the
// compiled parsers that the page's policy refuses (eval), zod takes about 3.5 µs a row of a task
// list: a tenth of a second for thirty years of tasks. This path takes the kinds of field that the
// record shapes are made of; any other part of a shape (a transform, a refinement) is handed to
// zod itself. It only ever accepts what zod accepts and answers what zod would: a value it does
// not accept is checked by zod again, whose issues the caller reports.

/** What a compiled check answers for a value that does not fit. */
export const misfit: unique symbol = Symbol('misfit');
type Check = (value: unknown) => unknown;

interface Def {
  type: string;
  checks?: { _zod: { def: { check: string; format?: string; value?: number; inclusive?: boolean } } }[];
  shape?: Record<string, z.ZodType>;
  catchall?: unknown;
  element?: z.ZodType;
  innerType?: z.ZodType;
}

const defOf = (schema: z.ZodType) => (schema as unknown as { _zod: { def: Def } })._zod.def;

function byZod(schema: z.ZodType): Check {
  return (value) => {
    const result = schema.safeParse(value);
    return result.success ? result.data : misfit;
  };
}

function numberCheck(def: Def): Check | null {
  let whole = false;
  let atLeast = -Infinity;
  for (const { _zod } of def.checks ?? []) {
    const check = _zod.def;
    if (check.check === 'number_format' && check.format === 'safeint') whole = true;
    else if (check.check === 'greater_than' && check.inclusive && typeof check.value === 'number') atLeast = check.value;
    else return null;
  }
  return (value) =>
    typeof value === 'number' && Number.isFinite(value) && (!whole || Number.isSafeInteger(value)) && value >= atLeast
      ? value
      : misfit;
}

function objectCheck(def: Def): Check | null {
  if (def.catchall !== undefined || !def.shape) return null;
  const entries = Object.entries(def.shape);
  const keys = entries.map(([key]) => key);
  const checks = entries.map(([, schema]) => compiled(schema));
  const optional = entries.map(([, schema]) => defOf(schema).type === 'optional');
  return (value) => {
    if (typeof value !== 'object' || value === null || Array.isArray(value)) return misfit;
    const source = value as Record<string, unknown>;
    // A record that holds exactly its fields, each as it stands, is answered itself: a copy of
    // every row would only feed the collector.
    let same = true;
    let present = 0;
    for (let i = 0; i < keys.length; i++) {
      const given = source[keys[i]];
      if (given === undefined && !(keys[i] in source)) {
        if (optional[i]) continue;
        return misfit;
      }
      const field = checks[i](given);
      if (field === misfit) return misfit;
      present++;
      if (field !== given) same = false;
    }
    if (same) {
      let held = 0;
      for (const key in source) if (Object.hasOwn(source, key)) held++;
      if (held === present) return source;
    }
    const out: Record<string, unknown> = {};
    for (let i = 0; i < keys.length; i++) if (keys[i] in source) out[keys[i]] = checks[i](source[keys[i]]);
    return out;
  };
}

function arrayCheck(def: Def): Check | null {
  if ((def.checks?.length ?? 0) > 0 || !def.element) return null;
  const element = compiled(def.element);
  return (value) => {
    if (!Array.isArray(value)) return misfit;
    let out: unknown[] | null = null;
    for (let i = 0; i < value.length; i++) {
      const item = element(value[i]);
      if (item === misfit) return misfit;
      if (item !== value[i] && out === null) out = value.slice(0, i);
      if (out !== null) out.push(item);
    }
    return out ?? value;
  };
}

function wrapperCheck(def: Def, accepts: (value: unknown) => boolean): Check | null {
  if ((def.checks?.length ?? 0) > 0 || !def.innerType) return null;
  const inner = compiled(def.innerType);
  return (value) => (accepts(value) ? value : inner(value));
}

function plainCheck(def: Def): Check | null {
  if ((def.checks?.length ?? 0) > 0) return null;
  if (def.type === 'string') return (value) => (typeof value === 'string' ? value : misfit);
  if (def.type === 'boolean') return (value) => (typeof value === 'boolean' ? value : misfit);
  if (def.type === 'unknown') return (value) => value;
  return null;
}

function build(schema: z.ZodType): Check {
  const def = defOf(schema);
  const check =
    def.type === 'number'
      ? numberCheck(def)
      : def.type === 'object'
        ? objectCheck(def)
        : def.type === 'array'
          ? arrayCheck(def)
          : def.type === 'nullable'
            ? wrapperCheck(def, (value) => value === null)
            : def.type === 'optional'
              ? wrapperCheck(def, (value) => value === undefined)
              : plainCheck(def);
  return check ?? byZod(schema);
}

const made = new WeakMap<z.ZodType, Check>();

/** The compiled check of `schema`: its output for a value that fits, else `misfit`. */
export function compiled(schema: z.ZodType): Check {
  let check = made.get(schema);
  if (!check) {
    check = build(schema);
    made.set(schema, check);
  }
  return check;
}
