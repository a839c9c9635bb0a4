import type { ComponentType } from 'react';

import { DashboardPage } from '../pages/dashboard/DashboardPage';
import { BarterPage } from '../pages/finance/BarterPage';
import { FinanceOverviewPage } from '../pages/finance/FinanceOverviewPage';
import { FinancialGoalsPage } from '../pages/finance/FinancialGoalsPage';
import { TractorPage } from '../pages/finance/TractorPage';
import { TransactionsPage } from '../pages/finance/TransactionsPage';
import { GardenPlannerPage } from '../pages/garden/GardenPlannerPage';
import { GarlicPage } from '../pages/garden/GarlicPage';
import { MonthlyHarvestPage } from '../pages/garden/MonthlyHarvestPage';
import { PlantingSchedulePage } from '../pages/garden/PlantingSchedulePage';
import { SeedInventoryPage } from '../pages/garden/SeedInventoryPage';
import { FreezerPage } from '../pages/household/FreezerPage';
import { MealPlanPage } from '../pages/household/MealPlanPage';
import { PantryPage } from '../pages/household/PantryPage';
import { JournalPage } from '../pages/journal/JournalPage';
import { MonthCalendarPage } from '../pages/journal/MonthCalendarPage';
import { WeekCalendarPage } from '../pages/journal/WeekCalendarPage';
import { AnnualSchedulePage } from '../pages/maintenance/AnnualSchedulePage';
import { MaintenanceTasksPage } from '../pages/maintenance/MaintenanceTasksPage';
import { MaterialsPage } from '../pages/maintenance/MaterialsPage';
import { ProjectLogPage } from '../pages/maintenance/ProjectLogPage';
import { GoalsPage } from '../pages/planning/GoalsPage';
import { SeasonalPage } from '../pages/planning/SeasonalPage';
import { SuccessionPlannerPage } from '../pages/planning/SuccessionPlannerPage';
import { YearAtAGlancePage } from '../pages/planning/YearAtAGlancePage';
import { SettingsPage } from '../pages/settings/SettingsPage';

/** The pages of the layout route, "/" being its index. */
export const pageRoutes: { path: string; Page: ComponentType }[] = [
  { path: '/', Page: DashboardPage },
  { path: '/journal', Page: JournalPage },
  { path: '/calendar/month', Page: MonthCalendarPage },
  { path: '/calendar/week', Page: WeekCalendarPage },
  { path: '/garlic', Page: GarlicPage },
  { path: '/seeds', Page: SeedInventoryPage },
  { path: '/planting-schedule', Page: PlantingSchedulePage },
  { path: '/garden', Page: GardenPlannerPage },
  { path: '/pantry', Page: PantryPage },
  { path: '/freezer', Page: FreezerPage },
  { path: '/meal-plan', Page: MealPlanPage },
  { path: '/harvest', Page: MonthlyHarvestPage },
  { path: '/goals', Page: GoalsPage },
  { path: '/seasonal', Page: SeasonalPage },
  { path: '/year', Page: YearAtAGlancePage },
  { path: '/succession', Page: SuccessionPlannerPage },
  { path: '/maintenance', Page: MaintenanceTasksPage },
  { path: '/maintenance/annual', Page: AnnualSchedulePage },
  { path: '/projects', Page: ProjectLogPage },
  { path: '/materials', Page: MaterialsPage },
  { path: '/finance', Page: FinanceOverviewPage },
  { path: '/finance/transactions', Page: TransactionsPage },
  { path: '/finance/goals', Page: FinancialGoalsPage },
  { path: '/tractor', Page: TractorPage },
  { path: '/barter', Page: BarterPage },
  { path: '/settings', Page: SettingsPage },
];
