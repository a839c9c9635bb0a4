import { invokeCommand } from '../invoke';

export const listExportableDatasets = () => invokeCommand('list_exportable_datasets');
/** Writes "<dataset>-<local date>.csv" into `targetDir`, replacing a file of that name. */
export const exportDatasetCsv = (dataset: string, targetDir: string) =>
  invokeCommand('export_dataset_csv', { dataset, targetDir });
