// Which cached reads each write makes stale: a page's write calls `markStale` with its command
// once the reply has arrived, so that the reads it causes see the write. Every read that reads a
// table the write writes is marked, in all its parameter variants, as the core's statements name
// their tables (generated/tables.ts: joins, triggers and cascades included); the table below is
// the least each write marks, whatever its tables say. Writes that put their reply straight into
// the cache (the day's journal entry) leave that read to it.
import type { QueryClient, QueryKey } from '@tanstack/react-query';

import { commandTables } from './generated/tables';
import type { Command } from './invoke';
import { cachedReads, dataSetKeys, queryKeys as k, type Read } from './queryKeys';

interface AttachmentOwner {
  entityType: string;
  entityId: number;
}
interface ShownYear {
  year: number;
}
interface OfMeal {
  mealId: number;
}

/** Each write's stale keys, from what the page knows of the write (nothing, or its context). */
export type StaleTable = { [C in Command]?: (context: never) => QueryKey[] };

const attachments = ({ entityType, entityId }: AttachmentOwner) => [k.attachments(entityType, entityId)];
const plantingsOfYear = ({ year }: ShownYear) => [k.plantings(year)];
// A planting moved on the succession chart also moves on every week of the planting schedule.
const plantingOfYear = ({ year, shifted = false }: ShownYear & { shifted?: boolean }) =>
  shifted ? [k.plantings(year), k.weekSchedule()] : [k.plantings(year)];
const goalWrite = () => [k.goals(), k.yearAtAGlance()];
const seasonalWrite = () => [k.seasonal(), k.yearAtAGlance()];
const mealAndItsIngredients = ({ mealId }: OfMeal) => [k.meals(), k.mealIngredients(mealId)];

export const staleAfterWrite = {
  upsert_journal_entry: () => [k.journalIndicators()],
  delete_journal_entry: () => [k.journalIndicators()],
  upload_attachment: attachments,
  delete_attachment: attachments,
  upsert_bed: () => [k.beds()],
  delete_bed: () => [k.beds(), k.plantings()],
  upsert_crop: () => [k.crops()],
  delete_crop: () => [k.crops(), k.plantings()],
  upsert_planting: plantingOfYear,
  set_planting_bed: plantingsOfYear,
  delete_planting: plantingsOfYear,
  upsert_seed_packet: () => [k.seeds()],
  delete_seed_packet: () => [k.seeds()],
  upsert_garlic_record: () => [k.garlicRecords(), k.garlicSummaries()],
  delete_garlic_record: () => [k.garlicRecords(), k.garlicSummaries()],
  upsert_annual_goal: goalWrite,
  delete_annual_goal: goalWrite,
  upsert_seasonal_task: seasonalWrite,
  seed_seasonal: seasonalWrite,
  set_seasonal_task_complete: seasonalWrite,
  delete_seasonal_task: seasonalWrite,
  apply_succession_template: plantingsOfYear,
  upsert_pantry_item: () => [k.pantry()],
  delete_pantry_item: () => [k.pantry()],
  upsert_freezer_item: () => [k.freezerSummary(), k.freezer()],
  delete_freezer_item: () => [k.freezerSummary(), k.freezer()],
  set_freezer_capacity: () => [k.freezerSummary()],
  upsert_meal: mealAndItsIngredients,
  add_meal_ingredient: mealAndItsIngredients,
  delete_meal_ingredient: mealAndItsIngredients,
  delete_meal: () => [k.meals()],
  // Cooking changes the stock that the pantry and freezer pages and the ingredient pickers show.
  set_meal_consumed: () => [k.meals(), k.pantry(), k.freezerSummary(), k.freezer()],
  upsert_maintenance_task: () => [k.maintenanceTasks(), k.maintenanceProjects(), k.projectTasks()],
  delete_maintenance_task: () => [k.maintenanceTasks(), k.maintenanceProjects(), k.projectTasks()],
  upsert_annual_maintenance: () => [k.annualMaintenance()],
  delete_annual_maintenance: () => [k.annualMaintenance()],
  complete_annual_maintenance: () => [k.annualMaintenance(), k.maintenanceTasks()],
  upsert_maintenance_project: () => [k.maintenanceProjects()],
  // The project's materials lose their project title, so their lists read again.
  delete_maintenance_project: () => [
    k.maintenanceProjects(),
    k.maintenanceTasks(),
    k.maintenanceMaterials(),
    k.projectMaterials(),
  ],
  upsert_maintenance_material: () => [k.maintenanceMaterials(), k.projectMaterials(), k.maintenanceProjects()],
  delete_maintenance_material: () => [k.maintenanceMaterials(), k.projectMaterials(), k.maintenanceProjects()],
  upsert_financial_transaction: () => [k.transactions(), k.ytdOverview()],
  delete_financial_transaction: () => [k.transactions(), k.ytdOverview()],
  bulk_insert_financial_transactions: () => [k.transactions(), k.ytdOverview()],
  upsert_financial_goal: () => [k.financialGoals()],
  delete_financial_goal: () => [k.financialGoals()],
  upsert_tractor_session: () => [k.tractorSessions(), k.tractorStatus()],
  delete_tractor_session: () => [k.tractorSessions(), k.tractorStatus()],
  upsert_tractor_service: () => [k.tractorService(), k.tractorStatus()],
  delete_tractor_service: () => [k.tractorService(), k.tractorStatus()],
  upsert_barter_exchange: () => [k.barter()],
  delete_barter_exchange: () => [k.barter()],
  set_backup_folder: () => [k.backupFolder()],
} satisfies StaleTable;

export type Write = keyof typeof staleAfterWrite;

/** The reads whose cached result a write's page replaces with the write's reply. */
export const updatedFromReply: { [C in Command]?: readonly Read[] } = {
  upsert_journal_entry: ['get_journal_entry_by_date'],
  delete_journal_entry: ['get_journal_entry_by_date'],
};

/** The reads whose rows `write` can change: those that read a table it writes. */
export function readsChangedBy(write: Command): Read[] {
  const written = new Set<string>(commandTables[write].writes);
  const replaced = updatedFromReply[write] ?? [];
  return cachedReads.filter(
    (read) => !replaced.includes(read) && commandTables[read].reads.some((table) => written.has(table)),
  );
}

/** Marks stale every cached read that `write` changes; reads that a mounted page shows reload. */
export function markStale<W extends Write>(
  client: QueryClient,
  write: W,
  ...context: Parameters<(typeof staleAfterWrite)[W]>
): Promise<void> {
  const changed = readsChangedBy(write).flatMap(dataSetKeys);
  const whole = new Set(changed.map(([dataSet]) => dataSet));
  // A key of the table within a data set marked whole is marked with it.
  const listed = (staleAfterWrite[write] as (c?: unknown) => QueryKey[])(context[0]).filter(([dataSet]) => !whole.has(dataSet));
  return Promise.all([...changed, ...listed].map((queryKey) => client.invalidateQueries({ queryKey }))).then(() => undefined);
}
