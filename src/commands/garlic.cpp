#include "commands/garlic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "clock.hpp"
#include "commands/planning.hpp"
#include "db/checked_write.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::garlic {
namespace {

// The grades are kept as one JSON text.
constexpr auto kRecordRows = db::with_codecs<models::GarlicRecord>(models::kGradeText);

const std::string& records_sql() {
    static const std::string sql = db::select_sql<models::GarlicRecord>() + " ORDER BY g.year DESC, g.variety";
    return sql;
}

Result<std::vector<models::GarlicVarietySummary>> variety_summaries_impl(const db::Connection& conn) {
    // Groups by the exact variety text, in byte order; each group keeps the list's order,
    // newest year first. Every record of the list is read, as its type, into one record
    // reused from row to row; the grades, which no summary holds, are checked as text and
    // not parsed.
    static constexpr db::TextCodec<ipc::SortedJson> kGradesUnread{[](std::string_view) { return ipc::SortedJson(); },
                                                                  nullptr};
    std::map<std::string, models::GarlicVarietySummary> groups;
    models::GarlicRecord record{};
    auto read = db::query(conn, records_sql(), [&](const db::Statement& row) -> Result<void> {
        if (auto r = db::read_record(row, record, kGradesUnread); !r) return r;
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
        return {};
    });
    if (!read) return forward_error(read);
    std::vector<models::GarlicVarietySummary> summaries;
    for (auto& [variety, summary] : groups) {
        summary.avg_lbs_per_year = summary.total_harvest_lbs / static_cast<double>(summary.years_grown);
        summaries.push_back(std::move(summary));
    }
    // Stable: equal totals keep the byte order of their varieties.
    std::stable_sort(summaries.begin(), summaries.end(),
                     [](const auto& a, const auto& b) { return a.total_harvest_lbs > b.total_harvest_lbs; });
    return summaries;
}

}  // namespace

Result<ipc::Encoded<std::vector<models::GarlicRecord>>> list_garlic_records_impl(const db::Connection& conn) {
    return db::query_json(conn, records_sql(), kRecordRows);
}

Result<ipc::Encoded<std::vector<models::GarlicRecord>>> list_garlic_records(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return list_garlic_records_impl(conn); });
}

Result<models::GarlicRecord> upsert_garlic_record(db::Db& db,
                                                  const ipc::PayloadArgs<models::GarlicRecordUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) {
        return db::write_checked(
            conn, [&] { return db::upsert_read_back(conn, args.payload, clock::now_iso(), kRecordRows); },
            // Weights that would make their variety's totals overflow, or the record's own row
            // of its year at a glance, which adds its weight in the month of its planting and in
            // that of its harvest: only a weight of half the largest number can overflow that
            // row, and only such a weight costs the year at a glance. Reads that fail for
            // another reason say so themselves when they are read.
            [&](const models::GarlicRecord& record) -> Result<void> {
                constexpr double kHalfTheLargest = std::numeric_limits<double>::max() / 2;
                const auto summaries = variety_summaries_impl(conn);
                if (summaries) {
                    if (auto checked = ipc::check_finite(*summaries); !checked) return checked;
                }
                if (std::abs(record.harvest_weight_lbs) < kHalfTheLargest) return {};
                const auto glance = planning::year_at_a_glance_impl(conn, record.year);
                return glance ? ipc::check_finite(*glance) : Result<void>{};
            });
    });
}

Result<void> delete_garlic_record(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::GarlicRecord>(db, args.id);
}

Result<std::vector<models::GarlicVarietySummary>> garlic_variety_summaries(db::Db& db) {
    return db.with_conn([](db::Connection& conn) { return variety_summaries_impl(conn); });
}

void register_commands(ipc::CommandTable& table) {
    table.add("list_garlic_records", &list_garlic_records);
    table.add("upsert_garlic_record", &upsert_garlic_record);
    table.add("delete_garlic_record", &delete_garlic_record);
    table.add("garlic_variety_summaries", &garlic_variety_summaries);
}

}  // namespace fennmoor::commands::garlic
