import { z } from 'zod';

import { invokeCommand } from '../invoke';
import { GarlicRecord, type GarlicRecordUpsert, GarlicVarietySummary, nothing } from '../shapes';

export const listGarlicRecords = () => invokeCommand('list_garlic_records', {}, z.array(GarlicRecord));
export const upsertGarlicRecord = (payload: GarlicRecordUpsert) =>
  invokeCommand('upsert_garlic_record', { payload }, GarlicRecord);
export const deleteGarlicRecord = (id: number) => invokeCommand('delete_garlic_record', { id }, nothing);
export const garlicVarietySummaries = () =>
  invokeCommand('garlic_variety_summaries', {}, z.array(GarlicVarietySummary));
