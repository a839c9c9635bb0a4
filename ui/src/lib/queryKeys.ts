// The keys under which reads are cached: a read command's data set, then the command's arguments
// in the order the core reads them (dates as the local "yyyy-MM-dd" the page sends). A read names
// only its command and its arguments, so its key cannot drift from the call it caches, and this
// table is the one place a data set is named. `queryKeys` gives the keys that writes mark stale,
// by the data set's name in camelCase: with its read's parameters, or without (every parameter
// variant of the data set).
import type { QueryKey } from '@tanstack/react-query';

import { argumentKeys } from './generated/argumentKeys';
import type { CommandArgs } from './generated/commands';
import type { Args, Command } from './invoke';

/** A read whose key is not its data set followed by all of its arguments. */
interface Departure<Key extends string = string> {
  dataSet: string;
  /** The arguments that tell one read from another, where the others are the same for every read. */
  keyed?: readonly Key[];
  /** What the key holds for a null argument. */
  nullAs?: string;
  /** The data set of the read whose arguments are all null, keyed by its name alone. */
  nullIn?: string;
}

const dataSets = {
  get_app_info: 'app-info',
  get_farm_profile: 'farm-profile',
  // Every search asks for as many hits of each kind.
  global_search: { dataSet: 'global-search', keyed: ['query'] },
  get_journal_entry_by_date: 'journal',
  list_journal_day_indicators: 'journal-indicators',
  list_journal_entries_in_range: 'journal-range',
  list_attachments: 'attachments',
  list_beds: 'beds',
  list_crops: 'crops',
  list_plantings_by_year: 'plantings',
  list_week_schedule: 'week-schedule',
  list_seed_inventory: 'seeds',
  list_garlic_records: 'garlic-records',
  garlic_variety_summaries: 'garlic-summaries',
  monthly_harvest_rollup: 'harvest-rollup',
  list_pantry_items: 'pantry',
  list_freezer_items: 'freezer',
  get_freezer_summary: 'freezer-summary',
  list_meals_for_week: 'meals',
  list_meal_ingredients: 'meal-ingredients',
  list_annual_goals: 'goals',
  list_seasonal_tasks: 'seasonal',
  get_year_at_a_glance: 'year-at-a-glance',
  // The status chip "all" asks for the null status: every task.
  list_maintenance_tasks: { dataSet: 'maintenance-tasks', nullAs: 'all' },
  list_maintenance_projects: 'maintenance-projects',
  list_maintenance_tasks_for_project: 'project-tasks',
  // One project's materials, and every material (no project) on the materials page.
  list_maintenance_materials: { dataSet: 'project-materials', nullIn: 'maintenance-materials' },
  list_annual_maintenance: 'annual-maintenance',
  list_financial_transactions: 'transactions',
  get_ytd_overview: 'ytd-overview',
  list_financial_goals: 'financial-goals',
  get_tractor_status: 'tractor-status',
  list_tractor_sessions: 'tractor-sessions',
  list_tractor_service: 'tractor-service',
  list_barter_exchanges: 'barter',
  get_backup_folder: 'backup-folder',
  list_exportable_datasets: 'exportable-datasets',
} as const satisfies { [C in Command]?: string | Departure<keyof CommandArgs[C] & string> };

type DataSets = typeof dataSets;
/** A command that pages read through the cache. */
export type Read = keyof DataSets;

type NameOf<Rule> = Rule extends string ? Rule : Rule extends { dataSet: infer Name extends string } ? Name : never;
type NullNameOf<Rule> = Rule extends { nullIn: infer Name extends string } ? Name : never;
type KeyedOf<C extends Read> = DataSets[C] extends { keyed: infer Keys extends readonly string[] }
  ? Keys
  : (typeof argumentKeys)[C];
// A key's parameters: the keyed arguments' kinds in order, never null where a null argument is
// cached under another data set.
type ParamsOf<C extends Read, Keys extends readonly string[] = KeyedOf<C>> = {
  -readonly [I in keyof Keys]: Exclude<
    CommandArgs[C][Keys[I] & keyof CommandArgs[C]],
    undefined | (DataSets[C] extends { nullIn: string } ? null : never)
  >;
};
type Camel<Name extends string> = Name extends `${infer Head}-${infer Tail}` ? `${Head}${Capitalize<Camel<Tail>>}` : Name;

type QueryKeys = {
  [C in Read as Camel<NameOf<DataSets[C]>>]: (...params: ParamsOf<C> | []) => QueryKey;
} & {
  [C in Read as Camel<NullNameOf<DataSets[C]>>]: () => QueryKey;
};

const departureOf = (rule: string | Departure): Departure => (typeof rule === 'string' ? { dataSet: rule } : rule);

// The key of data set `name` with `params` (none: the data set alone).
const keyIn =
  (name: string, nullAs?: string) =>
  (...params: unknown[]): QueryKey => [
    name,
    ...params.map((param) => (param === null && nullAs !== undefined ? nullAs : param)),
  ];

const camel = (name: string) => name.replace(/-(.)/g, (_, letter: string) => letter.toUpperCase());

// Each builder takes the parameters of its own data set, as `QueryKeys` spells them out.
const builders: Record<string, (...params: never) => QueryKey> = {};
for (const rule of Object.values(dataSets)) {
  const { dataSet, nullAs, nullIn } = departureOf(rule);
  builders[camel(dataSet)] = keyIn(dataSet, nullAs);
  if (nullIn !== undefined) builders[camel(nullIn)] = keyIn(nullIn);
}
export const queryKeys = builders as QueryKeys;

/** The keys that match every cached result of `read`: its data sets alone. */
export function dataSetKeys(read: Read): QueryKey[] {
  const { dataSet, nullIn } = departureOf(dataSets[read]);
  return nullIn === undefined ? [[dataSet]] : [[dataSet], [nullIn]];
}

/** Every read that pages cache. */
export const cachedReads = Object.keys(dataSets) as Read[];

/** The key that `command` read with `args` is cached under. */
export function readKey<C extends Read>(command: C, ...[args]: Args<C>): QueryKey {
  const { dataSet, keyed = argumentKeys[command], nullAs, nullIn } = departureOf(dataSets[command]);
  const given: Partial<Record<string, unknown>> = args ?? {};
  // An argument left out is none, as the core reads it.
  const params = keyed.map((key) => given[key] ?? null);
  if (nullIn !== undefined && params.every((param) => param === null)) return keyIn(nullIn)();
  return keyIn(dataSet, nullAs)(...params);
}
