import { invokeCommand } from '../invoke';

export const listGarlicRecords = () => invokeCommand('list_garlic_records');
export const garlicVarietySummaries = () => invokeCommand('garlic_variety_summaries');
