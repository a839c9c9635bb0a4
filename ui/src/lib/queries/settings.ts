import { commandQuery } from './commandQuery';

export const appInfoQuery = commandQuery('get_app_info');

export const backupFolderQuery = commandQuery('get_backup_folder');

export const exportableDatasetsQuery = commandQuery('list_exportable_datasets');
