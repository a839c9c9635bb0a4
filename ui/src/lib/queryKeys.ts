// The keys under which reads are cached: the data set's name, then the read's parameters (dates
// as local "yyyy-MM-dd"). A builder called without parameters gives the key of the whole data set,
// which marks every parameter variant stale.

function dataSet<Params extends readonly unknown[] = []>(name: string) {
  return (...params: Params | []) => [name, ...params] as const;
}

export const queryKeys = {
  appInfo: dataSet('app-info'),
  farmProfile: dataSet('farm-profile'),
  globalSearch: dataSet<[query: string]>('global-search'),
  journal: dataSet<[date: string]>('journal'),
  journalIndicators: dataSet<[start: string, end: string]>('journal-indicators'),
  journalRange: dataSet<[start: string, end: string]>('journal-range'),
  attachments: dataSet<[entityType: string, entityId: number]>('attachments'),
  beds: dataSet('beds'),
  crops: dataSet('crops'),
  plantings: dataSet<[year: number]>('plantings'),
  weekSchedule: dataSet<[weekStart: string, weekEnd: string]>('week-schedule'),
  seeds: dataSet('seeds'),
  garlicRecords: dataSet('garlic-records'),
  garlicSummaries: dataSet('garlic-summaries'),
  harvestRollup: dataSet<[year: number]>('harvest-rollup'),
  pantry: dataSet('pantry'),
  freezer: dataSet('freezer'),
  freezerSummary: dataSet('freezer-summary'),
  meals: dataSet<[weekStart: string, weekEnd: string]>('meals'),
  mealIngredients: dataSet<[mealId: number]>('meal-ingredients'),
  goals: dataSet<[year: number]>('goals'),
  seasonal: dataSet<[year: number, season: string]>('seasonal'),
  yearAtAGlance: dataSet<[year: number]>('year-at-a-glance'),
  /** `status` is "all" or one status. */
  maintenanceTasks: dataSet<[status: string]>('maintenance-tasks'),
  maintenanceProjects: dataSet('maintenance-projects'),
  projectTasks: dataSet<[projectId: number]>('project-tasks'),
  projectMaterials: dataSet<[projectId: number]>('project-materials'),
  maintenanceMaterials: dataSet('maintenance-materials'),
  annualMaintenance: dataSet('annual-maintenance'),
  transactions: dataSet<[start: string, end: string, category: string | null]>('transactions'),
  ytdOverview: dataSet<[year: number]>('ytd-overview'),
  financialGoals: dataSet('financial-goals'),
  tractorStatus: dataSet('tractor-status'),
  tractorSessions: dataSet('tractor-sessions'),
  tractorService: dataSet('tractor-service'),
  barter: dataSet('barter'),
  backupFolder: dataSet('backup-folder'),
  exportableDatasets: dataSet('exportable-datasets'),
};
