import { invokeCommand } from '../invoke';
import type {
  BarterExchangeUpsert,
  FinancialGoalUpsert,
  FinancialTransactionUpsert,
  TractorServiceUpsert,
  TractorSessionUpsert,
} from '../shapes';

/** Both bounds inclusive, newest first; a null category lists every category. */
export const listFinancialTransactions = (start: string, end: string, category: string | null) =>
  invokeCommand('list_financial_transactions', { start, end, category });
export const upsertFinancialTransaction = (payload: FinancialTransactionUpsert) =>
  invokeCommand('upsert_financial_transaction', { payload });
export const deleteFinancialTransaction = (id: number) => invokeCommand('delete_financial_transaction', { id });
/** All or none; answers how many rows were stored. */
export const bulkInsertFinancialTransactions = (items: FinancialTransactionUpsert[]) =>
  invokeCommand('bulk_insert_financial_transactions', { items });

/** The year's money in and out, with the top expenses of the core's current UTC month. */
export const getYtdOverview = (year: number) => invokeCommand('get_ytd_overview', { year });

/** Dated goals first, by date. */
export const listFinancialGoals = () => invokeCommand('list_financial_goals');
export const upsertFinancialGoal = (payload: FinancialGoalUpsert) => invokeCommand('upsert_financial_goal', { payload });
export const deleteFinancialGoal = (id: number) => invokeCommand('delete_financial_goal', { id });

export const getTractorStatus = () => invokeCommand('get_tractor_status');
/** Newest date first. */
export const listTractorSessions = () => invokeCommand('list_tractor_sessions');
export const upsertTractorSession = (payload: TractorSessionUpsert) => invokeCommand('upsert_tractor_session', { payload });
export const deleteTractorSession = (id: number) => invokeCommand('delete_tractor_session', { id });
/** Highest meter reading first. */
export const listTractorService = () => invokeCommand('list_tractor_service');
export const upsertTractorService = (payload: TractorServiceUpsert) => invokeCommand('upsert_tractor_service', { payload });
export const deleteTractorService = (id: number) => invokeCommand('delete_tractor_service', { id });

/** Newest date first. */
export const listBarterExchanges = () => invokeCommand('list_barter_exchanges');
export const upsertBarterExchange = (payload: BarterExchangeUpsert) => invokeCommand('upsert_barter_exchange', { payload });
export const deleteBarterExchange = (id: number) => invokeCommand('delete_barter_exchange', { id });
