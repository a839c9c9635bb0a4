/*
 * Exports one named dataset from the database to a dated CSV file in a folder the user picks. A
 * fixed table holds each dataset's header and the parts of its query; the requested name is only
 * looked up there and never becomes SQL. An export settles the folder, finds the dataset, prepares
 * its query and then streams the header and rows through a temporary name, one line at a time. The
 * row text itself comes from csv::append_row.
 */
#include "commands/export.hpp"

#include <array>
#include <filesystem>
#include <string_view>

#include "attachments/written_files.hpp"
#include "clock.hpp"
#include "csv/csv_cells.hpp"
#include "folders/target_folder.hpp"
#include "folders/temporaries.hpp"
#include "text/utf8.hpp"

namespace fennmoor::commands::export_csv {
namespace {

// One exportable dataset: its public name, its header line and the pieces of its SELECT. Cells are
// written by position, so the select list must give the same number of columns as the header, in
// the same order. The source may be a join, whose aliases the select and order then use.
struct Dataset {
    std::string_view name;
    std::string_view header;  // the CSV header line, written unchanged
    std::string_view select;  // the SELECT list; empty: the header's own names
    std::string_view source;
    std::string_view order;
};

// The array size must follow the number of entries: a smaller one does not compile, and a larger
// one adds entries with an empty name that would be listed too. Joined datasets spell out their
// select because header names such as crop_name are not column names there. The plantings entry
// uses a LEFT JOIN for beds, so a planting without a bed is still exported, with an empty
// bed_name.
constexpr std::array<Dataset, 18> kDatasets{{
    {"journal_entries", "id,entry_date,text,tags,created_at,updated_at", {}, "journal_entries", "entry_date"},
    {"pantry_items",
     "id,name,category,quantity,unit,location,date_added,expiration,is_home_canned,canning_date,notes,created_at,"
     "updated_at",
     {},
     "pantry_items",
     "name"},
    {"freezer_items",
     "id,cut,source,source_name,date_frozen,weight_lbs,package_count,notes,created_at,updated_at",
     {},
     "freezer_items",
     "date_frozen"},
    {"plantings",
     "id,crop_name,crop_variety,bed_name,year,seed_start_date,transplant_date,planting_date,expected_harvest_start,"
     "expected_harvest_end,actual_harvest_date,quantity_planted,notes",
     "p.id, c.name, c.variety, b.name, p.year, p.seed_start_date, p.transplant_date, p.planting_date, "
     "p.expected_harvest_start, p.expected_harvest_end, p.actual_harvest_date, p.quantity_planted, p.notes",
     "plantings p JOIN crops c ON c.id = p.crop_id LEFT JOIN beds b ON b.id = p.bed_id", "p.year, p.planting_date"},
    {"harvest_events", "id,planting_id,crop_name,date,quantity,unit,disposition,notes",
     "h.id, h.planting_id, c.name, h.date, h.quantity, h.unit, h.disposition, h.notes",
     "harvest_events h JOIN plantings p ON p.id = h.planting_id JOIN crops c ON c.id = p.crop_id", "h.date"},
    {"garlic_records",
     "id,year,variety,cloves_planted,planting_date,harvest_date,harvest_weight_lbs,cured_weight_lbs,replant_cloves,"
     "notes",
     {},
     "garlic_records",
     "year, variety"},
    {"seed_inventory",
     "id,crop_name,crop_variety,source,purchase_date,quantity_remaining,quantity_unit,viability_notes",
     "s.id, c.name, c.variety, s.source, s.purchase_date, s.quantity_remaining, s.quantity_unit, s.viability_notes",
     "seed_inventory s JOIN crops c ON c.id = s.crop_id", "c.name"},
    {"financial_transactions",
     "id,date,amount,category,description,payment_method,direction,notes",
     {},
     "financial_transactions",
     "date"},
    {"financial_goals",
     "id,name,category,kind,target_amount,target_date,progress_amount,notes",
     {},
     "financial_goals",
     "name"},
    {"tractor_sessions",
     "id,date,hours_start,hours_end,activity,fuel_added_gal,implements_used,notes",
     {},
     "tractor_sessions",
     "date"},
    {"tractor_service", "id,date,hours_at_service,service_type,parts,cost,notes", {}, "tractor_service", "date"},
    {"barter_exchanges",
     "id,date,counterparty,given_item,given_quantity,received_item,received_value,notes",
     {},
     "barter_exchanges",
     "date"},
    {"maintenance_tasks",
     "id,title,category,priority,location,description,status,opened_at,completed_at,cost,project_id",
     {},
     "maintenance_tasks",
     "opened_at"},
    {"maintenance_projects",
     "id,title,category,start_date,completion_date,is_diy,total_cost,hours_spent,contractor_name,contractor_contact,"
     "notes",
     {},
     "maintenance_projects",
     "start_date"},
    {"maintenance_materials",
     "id,name,type,brand,sku,color_or_spec,location_used,purchase_date,vendor,project_id,notes",
     {},
     "maintenance_materials",
     "name"},
    {"annual_maintenance",
     "id,name,category,recurrence_interval_days,last_completed,next_due,notes",
     {},
     "annual_maintenance",
     "next_due"},
    {"annual_goals",
     "id,year,description,category,target_date,progress_percent,notes",
     {},
     "annual_goals",
     "year, target_date"},
    {"seasonal_tasks", "id,year,season,title,description,completed,completed_at", {}, "seasonal_tasks", "year, season"},
}};

// Builds the SQL from table text alone, so there is nothing to bind. For tractor_service, whose
// select is empty, it gives "SELECT id,date,hours_at_service,service_type,parts,cost,notes FROM
// tractor_service ORDER BY date".
std::string query_of(const Dataset& dataset) {
    return "SELECT " + std::string(dataset.select.empty() ? dataset.header : dataset.select) + " FROM " +
           std::string(dataset.source) + " ORDER BY " + std::string(dataset.order);
}

// Matches the whole name, case included, and gives null when there is none. The pointer leads into
// the constant table, so it stays valid for the life of the program.
const Dataset* find_dataset(std::string_view name) {
    for (const auto& dataset : kDatasets) {
        if (dataset.name == name) return &dataset;
    }
    return nullptr;
}

// The data directory: the folder of the open database file.
std::filesystem::path data_dir_of(const db::Connection& conn) {
    return std::filesystem::path(sqlite3_db_filename(conn.raw(), "main")).parent_path();
}

}  // namespace

// Gives the names in table order, which are exactly the ones export_to_file_impl accepts.
Result<std::vector<std::string>> list_exportable_datasets() {
    std::vector<std::string> names;
    names.reserve(kDatasets.size());
    for (const auto& dataset : kDatasets) names.emplace_back(dataset.name);
    return names;
}

Result<models::CsvExportResult> export_to_file_impl(const db::Connection& conn, const std::string& dataset,
                                                    const std::string& target_dir) {
    // An empty folder names no place the user picked.
    if (target_dir.empty()) return std::unexpected(AppError::other("no export folder given — pick a folder"));
    // Comes before create_directories, so a folder refused here is not created by this function.
    auto checked = folders::checked_target_folder("export folder", target_dir, data_dir_of(conn));
    if (!checked) return forward_error(checked);
    const std::filesystem::path folder = std::move(*checked);
    std::error_code ec;
    const auto status = std::filesystem::status(folder, ec);
    // A failed status is handled like a missing folder: create_directories then either makes the
    // folder and its parents or gives the error to return.
    if (ec || !std::filesystem::exists(status)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) return std::unexpected(AppError::io(ec));
    }

    const Dataset* entry = find_dataset(dataset);
    if (!entry) return std::unexpected(AppError::other("unknown dataset '" + shown_value(dataset) + "'"));

    // Prepared before any file is written, so a query that does not compile ends the export
    // without a CSV file.
    auto stmt = conn.prepare(query_of(*entry));
    if (!stmt) return forward_error(stmt);
    (void)folders::remove_abandoned_temporaries(folder);
    // Must outlive the write below, which takes its temporary name from this claim.
    auto temporaries = folders::Temporaries::claim(folder);
    if (!temporaries) return forward_error(temporaries);
    // The dataset has matched a table entry by now, so the name holds no path separator. The stamp
    // is the local day, for example pantry_items-2025-03-04.csv, so a second export of the same
    // dataset that day aims at the same path.
    const std::string name = dataset + "-" + clock::format_local(clock::now(), "%Y-%m-%d") + ".csv";
    const auto path = folder / name;
    // Serves as both state and count: -1 means the header is still to be written, 0 or more is the
    // number of data rows so far.
    std::int64_t rows = -1;  // the header line comes first
    attachments::WrittenFiles files;
    // Each call adds one line and returns true, or returns false once the statement has no more
    // rows. With two rows the count goes -1, 0, 1, 2; an empty dataset still gets its header and
    // reports 0 rows.
    auto written = files.write_streamed(path, temporaries->name_for(name), [&](std::string& text) -> Result<bool> {
        if (rows < 0) {
            (text += entry->header) += '\n';
            rows = 0;
            return true;
        }
        auto more = stmt->step();
        if (!more) return forward_error(more);
        if (!*more) return false;
        // Reads the row that step() has just reached, so it must run before the next step.
        csv::append_row(*stmt, text);
        ++rows;
        return true;
    });
    if (!written) return forward_error(written);
    // Called only after the whole stream has succeeded; a failed step or write returns before it.
    files.keep();
    return models::CsvExportResult{.dataset = dataset, .path = text::lossy_utf8(path.string()), .rows = rows};
}

Result<models::CsvExportResult> export_dataset_csv(db::Db& db, const ExportDatasetCsvArgs& args) {
    // The file is written inside with_conn because the statement keeps reading from this
    // connection until the last row.
    return db.with_conn([&](db::Connection& conn) { return export_to_file_impl(conn, args.dataset, args.target_dir); });
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_exportable_datasets", &list_exportable_datasets);
    // Takes a dataset name as given by list_exportable_datasets; another name gets the unknown
    // dataset error.
    table.add("export_dataset_csv", &export_dataset_csv);
}

}  // namespace fennmoor::commands::export_csv
