import { lazyPage, type LazyPage } from './lazyPage';

/**
 * The pages of the layout route, "/" being its index. Each page's module (with what only it uses:
 * charts, markdown, drag and drop) is evaluated when the page is first shown, not at start.
 */
export const pageRoutes: { path: string; Page: LazyPage }[] = [
  { path: '/', Page: lazyPage(() => import('../pages/dashboard/DashboardPage').then((m) => m.DashboardPage)) },
  { path: '/journal', Page: lazyPage(() => import('../pages/journal/JournalPage').then((m) => m.JournalPage)) },
  { path: '/calendar/month', Page: lazyPage(() => import('../pages/journal/MonthCalendarPage').then((m) => m.MonthCalendarPage)) },
  { path: '/calendar/week', Page: lazyPage(() => import('../pages/journal/WeekCalendarPage').then((m) => m.WeekCalendarPage)) },
  { path: '/garlic', Page: lazyPage(() => import('../pages/garden/GarlicPage').then((m) => m.GarlicPage)) },
  { path: '/seeds', Page: lazyPage(() => import('../pages/garden/SeedInventoryPage').then((m) => m.SeedInventoryPage)) },
  { path: '/planting-schedule', Page: lazyPage(() => import('../pages/garden/PlantingSchedulePage').then((m) => m.PlantingSchedulePage)) },
  { path: '/garden', Page: lazyPage(() => import('../pages/garden/GardenPlannerPage').then((m) => m.GardenPlannerPage)) },
  { path: '/pantry', Page: lazyPage(() => import('../pages/household/PantryPage').then((m) => m.PantryPage)) },
  { path: '/freezer', Page: lazyPage(() => import('../pages/household/FreezerPage').then((m) => m.FreezerPage)) },
  { path: '/meal-plan', Page: lazyPage(() => import('../pages/household/MealPlanPage').then((m) => m.MealPlanPage)) },
  { path: '/harvest', Page: lazyPage(() => import('../pages/garden/MonthlyHarvestPage').then((m) => m.MonthlyHarvestPage)) },
  { path: '/goals', Page: lazyPage(() => import('../pages/planning/GoalsPage').then((m) => m.GoalsPage)) },
  { path: '/seasonal', Page: lazyPage(() => import('../pages/planning/SeasonalPage').then((m) => m.SeasonalPage)) },
  { path: '/year', Page: lazyPage(() => import('../pages/planning/YearAtAGlancePage').then((m) => m.YearAtAGlancePage)) },
  { path: '/succession', Page: lazyPage(() => import('../pages/planning/SuccessionPlannerPage').then((m) => m.SuccessionPlannerPage)) },
  { path: '/maintenance', Page: lazyPage(() => import('../pages/maintenance/MaintenanceTasksPage').then((m) => m.MaintenanceTasksPage)) },
  { path: '/maintenance/annual', Page: lazyPage(() => import('../pages/maintenance/AnnualSchedulePage').then((m) => m.AnnualSchedulePage)) },
  { path: '/projects', Page: lazyPage(() => import('../pages/maintenance/ProjectLogPage').then((m) => m.ProjectLogPage)) },
  { path: '/materials', Page: lazyPage(() => import('../pages/maintenance/MaterialsPage').then((m) => m.MaterialsPage)) },
  { path: '/finance', Page: lazyPage(() => import('../pages/finance/FinanceOverviewPage').then((m) => m.FinanceOverviewPage)) },
  { path: '/finance/transactions', Page: lazyPage(() => import('../pages/finance/TransactionsPage').then((m) => m.TransactionsPage)) },
  { path: '/finance/goals', Page: lazyPage(() => import('../pages/finance/FinancialGoalsPage').then((m) => m.FinancialGoalsPage)) },
  { path: '/tractor', Page: lazyPage(() => import('../pages/finance/TractorPage').then((m) => m.TractorPage)) },
  { path: '/barter', Page: lazyPage(() => import('../pages/finance/BarterPage').then((m) => m.BarterPage)) },
  { path: '/settings', Page: lazyPage(() => import('../pages/settings/SettingsPage').then((m) => m.SettingsPage)) },
];
