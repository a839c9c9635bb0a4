// Which cached reads each write makes stale, as data: a page's write calls `markStale` with its
// command once the reply has arrived, so that the reads it causes see the write. Writes that put
// their reply straight into the cache (the day's journal entry, the farm profile) do that
// themselves; the reads that no write marks refresh through the cache's freshness.
import type { QueryClient, QueryKey } from '@tanstack/react-query';

import { queryKeys as k } from './queryKeys';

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

const attachments = ({ entityType, entityId }: AttachmentOwner) => [k.attachments(entityType, entityId)];
const plantingsOfYear = ({ year }: ShownYear) => [k.plantings(year)];
const mealAndIngredients = ({ mealId }: OfMeal) => [k.meals(), k.mealIngredients(mealId)];
const none = () => [];

export const staleAfterWrite = {
  upsert_journal_entry: () => [k.journalIndicators()],
  delete_journal_entry: () => [k.journalIndicators()],
  upload_attachment: attachments,
  delete_attachment: attachments,
  upsert_bed: () => [k.beds()],
  delete_bed: () => [k.beds(), k.plantings()],
  upsert_crop: () => [k.crops()],
  delete_crop: () => [k.crops(), k.plantings()],
  upsert_planting: plantingsOfYear,
  set_planting_bed: plantingsOfYear,
  delete_planting: plantingsOfYear,
  upsert_seed_packet: () => [k.seeds()],
  delete_seed_packet: () => [k.seeds()],
  upsert_garlic_record: () => [k.garlicRecords(), k.garlicSummaries()],
  delete_garlic_record: () => [k.garlicRecords(), k.garlicSummaries()],
  upsert_pantry_item: () => [k.pantry()],
  delete_pantry_item: () => [k.pantry()],
  upsert_freezer_item: () => [k.freezerSummary(), k.freezer()],
  delete_freezer_item: () => [k.freezerSummary(), k.freezer()],
  set_freezer_capacity: () => [k.freezerSummary()],
  upsert_meal: mealAndIngredients,
  add_meal_ingredient: mealAndIngredients,
  delete_meal_ingredient: mealAndIngredients,
  delete_meal: () => [k.meals()],
  set_meal_consumed: () => [k.meals(), k.pantry(), k.freezerSummary(), k.freezer()],
  upsert_annual_goal: () => [k.goals(), k.yearAtAGlance()],
  delete_annual_goal: () => [k.goals(), k.yearAtAGlance()],
  upsert_seasonal_task: () => [k.seasonal(), k.yearAtAGlance()],
  seed_seasonal: () => [k.seasonal(), k.yearAtAGlance()],
  set_seasonal_task_complete: () => [k.seasonal(), k.yearAtAGlance()],
  delete_seasonal_task: () => [k.seasonal(), k.yearAtAGlance()],
  apply_succession_template: plantingsOfYear,
  // Not a command: the succession planner's drag (an upsert_planting) also moves the plantings in
  // every week's schedule.
  succession_planner_drag: ({ year }: ShownYear) => [k.plantings(year), k.weekSchedule()],
  upsert_maintenance_task: () => [k.maintenanceTasks(), k.maintenanceProjects(), k.projectTasks()],
  delete_maintenance_task: () => [k.maintenanceTasks(), k.maintenanceProjects(), k.projectTasks()],
  upsert_maintenance_project: () => [k.maintenanceProjects()],
  delete_maintenance_project: () => [k.maintenanceProjects(), k.maintenanceTasks()],
  upsert_maintenance_material: () => [k.maintenanceMaterials(), k.projectMaterials(), k.maintenanceProjects()],
  delete_maintenance_material: () => [k.maintenanceMaterials(), k.projectMaterials(), k.maintenanceProjects()],
  upsert_annual_maintenance: () => [k.annualMaintenance()],
  delete_annual_maintenance: () => [k.annualMaintenance()],
  complete_annual_maintenance: () => [k.annualMaintenance(), k.maintenanceTasks()],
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
  run_backup: none,
  export_dataset_csv: none,
} satisfies Record<string, (context: never) => QueryKey[]>;

export type Write = keyof typeof staleAfterWrite;

/** Marks stale every cached read that `write` changes; reads that a mounted page shows reload. */
export function markStale<W extends Write>(
  client: QueryClient,
  write: W,
  ...context: Parameters<(typeof staleAfterWrite)[W]>
): Promise<void> {
  const stale = (staleAfterWrite[write] as (c?: unknown) => QueryKey[])(context[0]);
  return Promise.all(stale.map((queryKey) => client.invalidateQueries({ queryKey }))).then(() => undefined);
}
