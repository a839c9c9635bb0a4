import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

export const transactionsQuery = (start: string, end: string, category: string | null) =>
  commandQuery(queryKeys.transactions(start, end, category), 'list_financial_transactions', { start, end, category });

export const ytdOverviewQuery = (year: number) =>
  commandQuery(queryKeys.ytdOverview(year), 'get_ytd_overview', { year });

export const financialGoalsQuery = commandQuery(queryKeys.financialGoals(), 'list_financial_goals');

export const tractorStatusQuery = commandQuery(queryKeys.tractorStatus(), 'get_tractor_status');
export const tractorSessionsQuery = commandQuery(queryKeys.tractorSessions(), 'list_tractor_sessions');
export const tractorServiceQuery = commandQuery(queryKeys.tractorService(), 'list_tractor_service');

export const barterQuery = commandQuery(queryKeys.barter(), 'list_barter_exchanges');
