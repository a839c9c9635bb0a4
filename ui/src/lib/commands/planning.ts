import { invokeCommand } from '../invoke';
import type { AnnualGoalUpsert, SeasonalTaskUpsert, SuccessionTemplate } from '../shapes';

/** The goals of a year, dated goals by target date first. */
export const listAnnualGoals = (year: number) => invokeCommand('list_annual_goals', { year });
export const upsertAnnualGoal = (payload: AnnualGoalUpsert) => invokeCommand('upsert_annual_goal', { payload });
export const deleteAnnualGoal = (id: number) => invokeCommand('delete_annual_goal', { id });

/** Open tasks first, then done ones, each by creation time. */
export const listSeasonalTasks = (year: number, season: string) => invokeCommand('list_seasonal_tasks', { year, season });
export const upsertSeasonalTask = (payload: SeasonalTaskUpsert) => invokeCommand('upsert_seasonal_task', { payload });
export const setSeasonalTaskComplete = (id: number, completed: boolean) =>
  invokeCommand('set_seasonal_task_complete', { id, completed });
export const deleteSeasonalTask = (id: number) => invokeCommand('delete_seasonal_task', { id });
/** Fills a season from its templates and last year's open tasks of the same season. */
export const seedSeasonal = (args: { year: number; season: string; includeTemplates: boolean; includeRollover: boolean }) =>
  invokeCommand('seed_seasonal', args);

export const getYearAtAGlance = (year: number) => invokeCommand('get_year_at_a_glance', { year });

/** Inserts the whole series in one transaction; answers the new plantings' ids. */
export const applySuccessionTemplate = (payload: SuccessionTemplate) =>
  invokeCommand('apply_succession_template', { payload });
