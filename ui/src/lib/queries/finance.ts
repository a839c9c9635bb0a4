import { commandQuery } from './commandQuery';

export const transactionsQuery = (start: string, end: string, category: string | null) =>
  commandQuery('list_financial_transactions', { start, end, category });

export const ytdOverviewQuery = (year: number) => commandQuery('get_ytd_overview', { year });

export const financialGoalsQuery = commandQuery('list_financial_goals');

export const tractorStatusQuery = commandQuery('get_tractor_status');
export const tractorSessionsQuery = commandQuery('list_tractor_sessions');
export const tractorServiceQuery = commandQuery('list_tractor_service');

export const barterQuery = commandQuery('list_barter_exchanges');
