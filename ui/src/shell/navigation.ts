import {
  BookOpen,
  Calendar,
  CalendarDays,
  CalendarRange,
  CircleDollarSign,
  ClipboardList,
  FlaskConical,
  Flower,
  Grid3x3,
  Handshake,
  House,
  LayoutGrid,
  LayoutPanelLeft,
  ListChecks,
  Package,
  Receipt,
  Ruler,
  Settings,
  ShoppingBasket,
  Snowflake,
  Sprout,
  Target,
  Tractor,
  TrendingUp,
  UtensilsCrossed,
  Wrench,
  type LucideIcon,
} from 'lucide-react';

import { lazyPage, type LazyPage } from './lazyPage';

/** A page with its path: the router serves `Page` there, the sidebar links to it by `label` and `icon`. */
export interface NavPage {
  label: string;
  path: string;
  icon: LucideIcon;
  /**
   * Its module (with what only it uses: charts, markdown, drag and drop) is evaluated when the page
   * is first shown, not at start.
   */
  Page: LazyPage;
}

export interface NavModule extends NavPage {
  id: string;
  phase: number;
  /** A module given without it is not available. */
  available?: boolean;
}

export interface NavGroup {
  title: string;
  modules: NavModule[];
}

export const navGroups: NavGroup[] = [
  {
    title: 'Home',
    modules: [
      { id: 'dashboard', label: 'Dashboard', path: '/', icon: House, phase: 0, available: true,
        Page: lazyPage(() => import('../pages/dashboard/DashboardPage').then((m) => m.DashboardPage)) },
    ],
  },
  {
    title: 'Foundation',
    modules: [
      { id: 'journal', label: 'Daily Journal', path: '/journal', icon: BookOpen, phase: 1, available: true,
        Page: lazyPage(() => import('../pages/journal/JournalPage').then((m) => m.JournalPage)) },
      { id: 'month', label: 'Monthly Calendar', path: '/calendar/month', icon: CalendarDays, phase: 1, available: true,
        Page: lazyPage(() => import('../pages/journal/MonthCalendarPage').then((m) => m.MonthCalendarPage)) },
      { id: 'week', label: 'Weekly Calendar', path: '/calendar/week', icon: CalendarRange, phase: 1, available: true,
        Page: lazyPage(() => import('../pages/journal/WeekCalendarPage').then((m) => m.WeekCalendarPage)) },
    ],
  },
  {
    title: 'Core Farm',
    modules: [
      { id: 'garlic', label: 'Garlic Bed Tracker', path: '/garlic', icon: Flower, phase: 2, available: true,
        Page: lazyPage(() => import('../pages/garden/GarlicPage').then((m) => m.GarlicPage)) },
      { id: 'planting-schedule', label: 'Planting & Harvest', path: '/planting-schedule', icon: Sprout, phase: 2, available: true,
        Page: lazyPage(() => import('../pages/garden/PlantingSchedulePage').then((m) => m.PlantingSchedulePage)) },
      { id: 'garden', label: 'Garden Planning', path: '/garden', icon: LayoutGrid, phase: 2, available: true,
        Page: lazyPage(() => import('../pages/garden/GardenPlannerPage').then((m) => m.GardenPlannerPage)) },
      { id: 'seeds', label: 'Seed Inventory', path: '/seeds', icon: FlaskConical, phase: 2, available: true,
        Page: lazyPage(() => import('../pages/garden/SeedInventoryPage').then((m) => m.SeedInventoryPage)) },
    ],
  },
  {
    title: 'Household',
    modules: [
      { id: 'pantry', label: 'Pantry', path: '/pantry', icon: ShoppingBasket, phase: 3, available: true,
        Page: lazyPage(() => import('../pages/household/PantryPage').then((m) => m.PantryPage)) },
      { id: 'freezer', label: 'Meat Freezer', path: '/freezer', icon: Snowflake, phase: 3, available: true,
        Page: lazyPage(() => import('../pages/household/FreezerPage').then((m) => m.FreezerPage)) },
      { id: 'meal-plan', label: 'Meal Plan', path: '/meal-plan', icon: UtensilsCrossed, phase: 3, available: true,
        Page: lazyPage(() => import('../pages/household/MealPlanPage').then((m) => m.MealPlanPage)) },
      { id: 'harvest', label: 'Monthly Harvest', path: '/harvest', icon: Package, phase: 3, available: true,
        Page: lazyPage(() => import('../pages/garden/MonthlyHarvestPage').then((m) => m.MonthlyHarvestPage)) },
    ],
  },
  {
    title: 'Planning',
    modules: [
      { id: 'annual-goals', label: 'Annual Goals', path: '/goals', icon: Target, phase: 4, available: true,
        Page: lazyPage(() => import('../pages/planning/GoalsPage').then((m) => m.GoalsPage)) },
      { id: 'seasonal', label: 'Seasonal To-Do', path: '/seasonal', icon: ListChecks, phase: 4, available: true,
        Page: lazyPage(() => import('../pages/planning/SeasonalPage').then((m) => m.SeasonalPage)) },
      { id: 'year-view', label: 'Year at a Glance', path: '/year', icon: Grid3x3, phase: 4, available: true,
        Page: lazyPage(() => import('../pages/planning/YearAtAGlancePage').then((m) => m.YearAtAGlancePage)) },
      { id: 'succession', label: 'Crop Succession', path: '/succession', icon: LayoutPanelLeft, phase: 4, available: true,
        Page: lazyPage(() => import('../pages/planning/SuccessionPlannerPage').then((m) => m.SuccessionPlannerPage)) },
    ],
  },
  {
    title: 'Home Maintenance',
    modules: [
      { id: 'maintenance', label: 'Maintenance Tasks', path: '/maintenance', icon: Wrench, phase: 5, available: true,
        Page: lazyPage(() => import('../pages/maintenance/MaintenanceTasksPage').then((m) => m.MaintenanceTasksPage)) },
      { id: 'annual-maintenance', label: 'Annual Schedule', path: '/maintenance/annual', icon: Calendar, phase: 5, available: true,
        Page: lazyPage(() => import('../pages/maintenance/AnnualSchedulePage').then((m) => m.AnnualSchedulePage)) },
      { id: 'projects', label: 'Project Log', path: '/projects', icon: ClipboardList, phase: 5, available: true,
        Page: lazyPage(() => import('../pages/maintenance/ProjectLogPage').then((m) => m.ProjectLogPage)) },
      { id: 'materials', label: 'Materials & Supplies', path: '/materials', icon: Ruler, phase: 5, available: true,
        Page: lazyPage(() => import('../pages/maintenance/MaterialsPage').then((m) => m.MaterialsPage)) },
    ],
  },
  {
    title: 'Finance & Equipment',
    modules: [
      { id: 'finance-overview', label: 'Financial Overview', path: '/finance', icon: TrendingUp, phase: 6, available: true,
        Page: lazyPage(() => import('../pages/finance/FinanceOverviewPage').then((m) => m.FinanceOverviewPage)) },
      { id: 'transactions', label: 'Transactions', path: '/finance/transactions', icon: Receipt, phase: 6, available: true,
        Page: lazyPage(() => import('../pages/finance/TransactionsPage').then((m) => m.TransactionsPage)) },
      { id: 'financial-goals', label: 'Financial Goals', path: '/finance/goals', icon: CircleDollarSign, phase: 6, available: true,
        Page: lazyPage(() => import('../pages/finance/FinancialGoalsPage').then((m) => m.FinancialGoalsPage)) },
      { id: 'tractor', label: 'Tractor Log', path: '/tractor', icon: Tractor, phase: 6, available: true,
        Page: lazyPage(() => import('../pages/finance/TractorPage').then((m) => m.TractorPage)) },
      { id: 'barter', label: 'Barter Log', path: '/barter', icon: Handshake, phase: 6, available: true,
        Page: lazyPage(() => import('../pages/finance/BarterPage').then((m) => m.BarterPage)) },
    ],
  },
];

/** Linked from the sidebar's foot, under the groups. */
export const settingsPage: NavPage = {
  label: 'Settings',
  path: '/settings',
  icon: Settings,
  Page: lazyPage(() => import('../pages/settings/SettingsPage').then((m) => m.SettingsPage)),
};

/** Every page the router serves, "/" being the layout route's index. */
export const navPages: NavPage[] = [...navGroups.flatMap((group) => group.modules), settingsPage];

/** A link is active on its own path and below it ("/maintenance/annual" is below "/maintenance"); "/" only on "/". */
export function isActivePath(current: string, linkPath: string): boolean {
  if (linkPath === '/') return current === '/';
  return current === linkPath || current.startsWith(`${linkPath}/`);
}
