import { invokeCommand } from '../invoke';

/** Both bounds inclusive, newest first; a null category lists every category. */
export const listFinancialTransactions = (start: string, end: string, category: string | null) =>
  invokeCommand('list_financial_transactions', { start, end, category });

/** The year's money in and out, with the top expenses of the core's current UTC month. */
export const getYtdOverview = (year: number) => invokeCommand('get_ytd_overview', { year });

/** Dated goals first, by date. */
export const listFinancialGoals = () => invokeCommand('list_financial_goals');

export const getTractorStatus = () => invokeCommand('get_tractor_status');
/** Newest date first. */
export const listTractorSessions = () => invokeCommand('list_tractor_sessions');
/** Highest meter reading first. */
export const listTractorService = () => invokeCommand('list_tractor_service');

/** Newest date first. */
export const listBarterExchanges = () => invokeCommand('list_barter_exchanges');
