import { invokeCommand } from '../invoke';
import type { GarlicRecordUpsert } from '../shapes';

export const listGarlicRecords = () => invokeCommand('list_garlic_records');
export const upsertGarlicRecord = (payload: GarlicRecordUpsert) => invokeCommand('upsert_garlic_record', { payload });
export const deleteGarlicRecord = (id: number) => invokeCommand('delete_garlic_record', { id });
export const garlicVarietySummaries = () => invokeCommand('garlic_variety_summaries');
