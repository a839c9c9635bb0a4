import { queryOptions } from '@tanstack/react-query';

import { garlicVarietySummaries, listGarlicRecords } from '../commands/garlic';
import { queryKeys } from '../queryKeys';

export const garlicRecordsQuery = queryOptions({ queryKey: queryKeys.garlicRecords(), queryFn: listGarlicRecords });

export const garlicSummariesQuery = queryOptions({ queryKey: queryKeys.garlicSummaries(), queryFn: garlicVarietySummaries });
