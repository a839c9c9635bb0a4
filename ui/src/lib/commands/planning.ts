import { invokeCommand } from '../invoke';

/** The goals of a year, dated goals by target date first. */
export const listAnnualGoals = (year: number) => invokeCommand('list_annual_goals', { year });

/** Open tasks first, then done ones, each by creation time. */
export const listSeasonalTasks = (year: number, season: string) => invokeCommand('list_seasonal_tasks', { year, season });
/** Fills a season from its templates and last year's open tasks of the same season. */
export const seedSeasonal = (args: { year: number; season: string; includeTemplates: boolean; includeRollover: boolean }) =>
  invokeCommand('seed_seasonal', args);

export const getYearAtAGlance = (year: number) => invokeCommand('get_year_at_a_glance', { year });

