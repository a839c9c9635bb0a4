#pragma once
#include <string>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/export.hpp"

namespace fennmoor::commands::export_csv {

// The names of the exportable datasets, in the order of their fixed table.
Result<std::vector<std::string>> list_exportable_datasets();

// Writes the dataset as "<dataset>-<local date>.csv" into `target_dir` (created when missing; an
// empty or relative folder, or one at or inside the data directory, is refused):
// the text is written under a temporary name, then renamed, so a reader of the folder never sees
// half a file and a failed export leaves the previous file as it was. What unfinished backups and
// exports left in the folder goes first.
Result<models::CsvExportResult> export_to_file_impl(const db::Connection& conn, const std::string& dataset,
                                                    const std::string& target_dir);

FENNMOOR_ARGS(ExportDatasetCsvArgs, (std::string, dataset), (std::string, target_dir));
Result<models::CsvExportResult> export_dataset_csv(db::Db& db, const ExportDatasetCsvArgs& args);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::export_csv
