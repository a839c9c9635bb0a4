import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

export const garlicRecordsQuery = commandQuery(queryKeys.garlicRecords(), 'list_garlic_records');

export const garlicSummariesQuery = commandQuery(queryKeys.garlicSummaries(), 'garlic_variety_summaries');
