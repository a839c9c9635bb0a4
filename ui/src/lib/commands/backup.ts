import { invokeCommand } from '../invoke';

/** null until a folder has been chosen or a backup has run. */
export const getBackupFolder = () => invokeCommand('get_backup_folder');
export const setBackupFolder = (folder: string) => invokeCommand('set_backup_folder', { folder });
/** Into `folder`, which becomes the stored one; without it, into the stored folder. */
export const runBackup = (folder?: string | null) => invokeCommand('run_backup', { folder: folder ?? null });
