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

export interface NavModule {
  id: string;
  label: string;
  path: string;
  icon: LucideIcon;
  phase: number;
  tier: string;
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
    modules: [{ id: 'dashboard', label: 'Dashboard', path: '/', icon: House, phase: 0, tier: 'Foundation', available: true }],
  },
  {
    title: 'Foundation',
    modules: [
      { id: 'journal', label: 'Daily Journal', path: '/journal', icon: BookOpen, phase: 1, tier: 'Tier 1', available: true },
      { id: 'month', label: 'Monthly Calendar', path: '/calendar/month', icon: CalendarDays, phase: 1, tier: 'Tier 1', available: true },
      { id: 'week', label: 'Weekly Calendar', path: '/calendar/week', icon: CalendarRange, phase: 1, tier: 'Tier 1', available: true },
    ],
  },
  {
    title: 'Core Farm',
    modules: [
      { id: 'garlic', label: 'Garlic Bed Tracker', path: '/garlic', icon: Flower, phase: 2, tier: 'Tier 2', available: true },
      { id: 'planting-schedule', label: 'Planting & Harvest', path: '/planting-schedule', icon: Sprout, phase: 2, tier: 'Tier 2', available: true },
      { id: 'garden', label: 'Garden Planning', path: '/garden', icon: LayoutGrid, phase: 2, tier: 'Tier 2', available: true },
      { id: 'seeds', label: 'Seed Inventory', path: '/seeds', icon: FlaskConical, phase: 2, tier: 'Tier 2', available: true },
    ],
  },
  {
    title: 'Household',
    modules: [
      { id: 'pantry', label: 'Pantry', path: '/pantry', icon: ShoppingBasket, phase: 3, tier: 'Tier 3', available: true },
      { id: 'freezer', label: 'Meat Freezer', path: '/freezer', icon: Snowflake, phase: 3, tier: 'Tier 3', available: true },
      { id: 'meal-plan', label: 'Meal Plan', path: '/meal-plan', icon: UtensilsCrossed, phase: 3, tier: 'Tier 3', available: true },
      { id: 'harvest', label: 'Monthly Harvest', path: '/harvest', icon: Package, phase: 3, tier: 'Tier 3', available: true },
    ],
  },
  {
    title: 'Planning',
    modules: [
      { id: 'annual-goals', label: 'Annual Goals', path: '/goals', icon: Target, phase: 4, tier: 'Tier 4', available: true },
      { id: 'seasonal', label: 'Seasonal To-Do', path: '/seasonal', icon: ListChecks, phase: 4, tier: 'Tier 4', available: true },
      { id: 'year-view', label: 'Year at a Glance', path: '/year', icon: Grid3x3, phase: 4, tier: 'Tier 4', available: true },
      { id: 'succession', label: 'Crop Succession', path: '/succession', icon: LayoutPanelLeft, phase: 4, tier: 'Tier 4', available: true },
    ],
  },
  {
    title: 'Home Maintenance',
    modules: [
      { id: 'maintenance', label: 'Maintenance Tasks', path: '/maintenance', icon: Wrench, phase: 5, tier: 'Tier 5', available: true },
      { id: 'annual-maintenance', label: 'Annual Schedule', path: '/maintenance/annual', icon: Calendar, phase: 5, tier: 'Tier 5', available: true },
      { id: 'projects', label: 'Project Log', path: '/projects', icon: ClipboardList, phase: 5, tier: 'Tier 5', available: true },
      { id: 'materials', label: 'Materials & Supplies', path: '/materials', icon: Ruler, phase: 5, tier: 'Tier 5', available: true },
    ],
  },
  {
    title: 'Finance & Equipment',
    modules: [
      { id: 'finance-overview', label: 'Financial Overview', path: '/finance', icon: TrendingUp, phase: 6, tier: 'Tier 6', available: true },
      { id: 'transactions', label: 'Transactions', path: '/finance/transactions', icon: Receipt, phase: 6, tier: 'Tier 6', available: true },
      { id: 'financial-goals', label: 'Financial Goals', path: '/finance/goals', icon: CircleDollarSign, phase: 6, tier: 'Tier 6', available: true },
      { id: 'tractor', label: 'Tractor Log', path: '/tractor', icon: Tractor, phase: 6, tier: 'Tier 6', available: true },
      { id: 'barter', label: 'Barter Log', path: '/barter', icon: Handshake, phase: 6, tier: 'Tier 6', available: true },
    ],
  },
];

/** A link is active on its own path and below it ("/maintenance/annual" is below "/maintenance"); "/" only on "/". */
export function isActivePath(current: string, linkPath: string): boolean {
  if (linkPath === '/') return current === '/';
  return current === linkPath || current.startsWith(`${linkPath}/`);
}
