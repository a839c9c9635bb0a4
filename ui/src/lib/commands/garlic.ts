import { z } from 'zod';

import { invokeCommand } from '../invoke';
import { GarlicRecord as StoredGarlicRecord, type GarlicRecordUpsert, GarlicVarietySummary, nothing, numberMap } from '../shapes';

/** A garlic record as pages see it: its grade map checked as a map of counts. */
export const GarlicRecord = StoredGarlicRecord.extend({ size_grade_distribution: numberMap });
export type GarlicRecord = z.output<typeof GarlicRecord>;

export const listGarlicRecords = () => invokeCommand('list_garlic_records', {}, z.array(GarlicRecord));
export const upsertGarlicRecord = (payload: GarlicRecordUpsert) =>
  invokeCommand('upsert_garlic_record', { payload }, GarlicRecord);
export const deleteGarlicRecord = (id: number) => invokeCommand('delete_garlic_record', { id }, nothing);
export const garlicVarietySummaries = () =>
  invokeCommand('garlic_variety_summaries', {}, z.array(GarlicVarietySummary));
