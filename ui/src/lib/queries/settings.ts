import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

export const appInfoQuery = commandQuery(queryKeys.appInfo(), 'get_app_info');

export const backupFolderQuery = commandQuery(queryKeys.backupFolder(), 'get_backup_folder');

export const exportableDatasetsQuery = commandQuery(queryKeys.exportableDatasets(), 'list_exportable_datasets');
