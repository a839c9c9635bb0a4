import { commandQuery } from './commandQuery';

export const garlicRecordsQuery = commandQuery('list_garlic_records');

export const garlicSummariesQuery = commandQuery('garlic_variety_summaries');
