import { queryOptions } from '@tanstack/react-query';

import {
  getTractorStatus,
  getYtdOverview,
  listBarterExchanges,
  listFinancialGoals,
  listFinancialTransactions,
  listTractorService,
  listTractorSessions,
} from '../commands/finance';
import { queryKeys } from '../queryKeys';

export const transactionsQuery = (start: string, end: string, category: string | null) =>
  queryOptions({
    queryKey: queryKeys.transactions(start, end, category),
    queryFn: () => listFinancialTransactions(start, end, category),
  });

export const ytdOverviewQuery = (year: number) =>
  queryOptions({ queryKey: queryKeys.ytdOverview(year), queryFn: () => getYtdOverview(year) });

export const financialGoalsQuery = queryOptions({ queryKey: queryKeys.financialGoals(), queryFn: listFinancialGoals });

export const tractorStatusQuery = queryOptions({ queryKey: queryKeys.tractorStatus(), queryFn: getTractorStatus });
export const tractorSessionsQuery = queryOptions({ queryKey: queryKeys.tractorSessions(), queryFn: listTractorSessions });
export const tractorServiceQuery = queryOptions({ queryKey: queryKeys.tractorService(), queryFn: listTractorService });

export const barterQuery = queryOptions({ queryKey: queryKeys.barter(), queryFn: listBarterExchanges });
