import { queryOptions } from '@tanstack/react-query';

import { getBackupFolder } from '../commands/backup';
import { listExportableDatasets } from '../commands/export';
import { getAppInfo } from '../commands/system';
import { queryKeys } from '../queryKeys';

export const appInfoQuery = queryOptions({ queryKey: queryKeys.appInfo(), queryFn: getAppInfo });

export const backupFolderQuery = queryOptions({ queryKey: queryKeys.backupFolder(), queryFn: getBackupFolder });

export const exportableDatasetsQuery = queryOptions({
  queryKey: queryKeys.exportableDatasets(),
  queryFn: listExportableDatasets,
});
