#include "commands/garlic.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "clock.hpp"
#include "db/query.hpp"
#include "db/row.hpp"

namespace fennmoor::commands::garlic {
namespace {

constexpr const char* kRecordQuery =
    "SELECT g.id, g.year, g.variety, g.cloves_planted, g.planting_date, g.bed_id, b.name AS bed_name, "
    "g.harvest_date, g.harvest_weight_lbs, g.cured_weight_lbs, g.replant_cloves, g.size_grade_distribution, "
    "g.notes, g.created_at, g.updated_at FROM garlic_records g LEFT JOIN beds b ON b.id = g.bed_id";
// The position of size_grade_distribution among the record's fields and the query's columns.
constexpr std::size_t kGradeField = 11;

// Compact, with object members sorted at every level, so one map has one stored text.
std::string grade_text(const ipc::Json& grades) { return ipc::dump_json(ipc::with_sorted_members(grades)); }

// Text that another tool stored and that is not JSON reads as an empty map rather than failing
// the whole list.
ipc::Json grade_value(const std::string& text) {
    auto parsed = ipc::parse_json(text);
    return parsed ? ipc::with_sorted_members(*parsed) : ipc::Json::object();
}

}  // namespace

Result<models::GarlicRecord> row_record(const db::Statement& row) {
    auto grades = row.get<std::string>(static_cast<int>(kGradeField));
    if (!grades) return std::unexpected(std::move(grades.error()));
    models::GarlicRecord record{};
    record.size_grade_distribution = grade_value(*grades);
    if (auto r = db::read_fields<models::GarlicRecord, 0, kGradeField>(row, record); !r) {
        return std::unexpected(std::move(r.error()));
    }
    if (auto r = db::read_fields<models::GarlicRecord, kGradeField + 1>(row, record); !r) {
        return std::unexpected(std::move(r.error()));
    }
    return record;
}

Result<std::vector<models::GarlicRecord>> list_garlic_records_impl(const db::Connection& conn) {
    return db::query_rows(conn, std::string(kRecordQuery) + " ORDER BY g.year DESC, g.variety", row_record);
}

Result<std::vector<models::GarlicRecord>> list_garlic_records(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return list_garlic_records_impl(conn); });
}

Result<models::GarlicRecord> upsert_garlic_record(db::Db& db, const models::GarlicRecordUpsert& p) {
    return db.with_conn([&](db::Connection& conn) -> Result<models::GarlicRecord> {
        const std::string now = clock::now_iso();
        const std::string grades = grade_text(p.size_grade_distribution);
        auto id = db::upsert_row(conn, p.id,
                                 "INSERT INTO garlic_records (year, variety, cloves_planted, planting_date, bed_id, "
                                 "harvest_date, harvest_weight_lbs, cured_weight_lbs, replant_cloves, "
                                 "size_grade_distribution, notes, created_at, updated_at) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12)",
                                 "UPDATE garlic_records SET year=?1, variety=?2, cloves_planted=?3, planting_date=?4, "
                                 "bed_id=?5, harvest_date=?6, harvest_weight_lbs=?7, cured_weight_lbs=?8, "
                                 "replant_cloves=?9, size_grade_distribution=?10, notes=?11, updated_at=?12 "
                                 "WHERE id=?13",
                                 p.year, p.variety, p.cloves_planted, p.planting_date, p.bed_id, p.harvest_date,
                                 p.harvest_weight_lbs, p.cured_weight_lbs, p.replant_cloves, grades, p.notes, now);
        if (!id) return std::unexpected(std::move(id.error()));
        return db::query_one(conn, std::string(kRecordQuery) + " WHERE g.id = ?1", row_record, *id);
    });
}

Result<void> delete_garlic_record(db::Db& db, std::int64_t id) {
    return db.with_conn(
        [&](db::Connection& conn) { return db::execute(conn, "DELETE FROM garlic_records WHERE id = ?1", id); });
}

Result<std::vector<models::GarlicVarietySummary>> garlic_variety_summaries(db::Db& db) {
    return db.with_conn([](db::Connection& conn) -> Result<std::vector<models::GarlicVarietySummary>> {
        auto records = list_garlic_records_impl(conn);
        if (!records) return std::unexpected(std::move(records.error()));
        // Groups by the exact variety text, in byte order; each group keeps the list's order,
        // newest year first.
        std::map<std::string, models::GarlicVarietySummary> groups;
        for (const auto& record : *records) {
            auto [at, fresh] = groups.try_emplace(record.variety);
            auto& summary = at->second;
            if (fresh) summary.variety = record.variety;
            summary.total_harvest_lbs += record.harvest_weight_lbs;
            summary.total_cured_lbs += record.cured_weight_lbs;
            summary.years_grown += 1;
            // Greater or equal: among equal weights the later record, the oldest year, is best.
            if (!summary.best_year || record.harvest_weight_lbs >= summary.best_year_lbs) {
                summary.best_year = record.year;
                summary.best_year_lbs = record.harvest_weight_lbs;
            }
        }
        std::vector<models::GarlicVarietySummary> summaries;
        for (auto& [variety, summary] : groups) {
            summary.avg_lbs_per_year = summary.total_harvest_lbs / static_cast<double>(summary.years_grown);
            summaries.push_back(std::move(summary));
        }
        // Stable: equal totals keep the byte order of their varieties.
        std::stable_sort(summaries.begin(), summaries.end(), [](const auto& a, const auto& b) {
            return a.total_harvest_lbs > b.total_harvest_lbs;
        });
        return summaries;
    });
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_garlic_records", &list_garlic_records);
    table.add("upsert_garlic_record", &upsert_garlic_record, {"payload"});
    table.add("delete_garlic_record", &delete_garlic_record, {"id"});
    table.add("garlic_variety_summaries", &garlic_variety_summaries);
}

}  // namespace fennmoor::commands::garlic
