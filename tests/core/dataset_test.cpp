// The dataset generator at its smallest scale, one year: what it writes through the commands,
// that the app opens it, and that a second run writes the same records.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app.hpp"
#include "dataset.hpp"
#include "db/query.hpp"
#include "support/core_test.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

// The app on an existing data home, as a later start finds it.
struct Opened {
    App app;
    explicit Opened(const std::filesystem::path& home) {
        app.app_data_folder = [home] { return std::optional(home); };
        auto started = setup(app);
        EXPECT_TRUE(started.has_value()) << started.error();
    }
    std::string text(const std::string& sql) {
        return app.db->with_conn([&](db::Connection& conn) { return first_text(conn, sql); });
    }
};

void generate_one_year(const std::filesystem::path& home) {
    auto reports = dataset::generate(home, 1);
    ASSERT_TRUE(reports.has_value()) << reports.error().message();
}

void expect_a_year_of_each_record(const std::filesystem::path& home) {
    Opened opened(home);
    const std::pair<const char*, const char*> counts[] = {
        {"SELECT COUNT(*) FROM journal_entries WHERE entry_date LIKE '2025-%' AND tags <> ''", "365"},
        {"SELECT COUNT(*) FROM attachments WHERE thumbnail_filename IS NOT NULL", "100"},
        {"SELECT COUNT(*) FROM plantings WHERE year = 2025", "500"},
        {"SELECT COUNT(*) FROM harvest_events WHERE date BETWEEN '2025-01-01' AND '2025-12-31'", "5000"},
        {"SELECT COUNT(*) FROM financial_transactions", "2000"},
        {"SELECT COUNT(*) FROM maintenance_tasks", "1000"},
        {"SELECT COUNT(*) > 0 FROM pantry_items", "1"},
        {"SELECT COUNT(*) > 0 FROM freezer_items", "1"},
        {"SELECT COUNT(*) > 0 FROM meals WHERE consumed = 1", "1"},
        {"SELECT COUNT(*) > 0 FROM tractor_sessions", "1"},
        {"SELECT COUNT(*) > 0 FROM annual_goals", "1"},
        {"SELECT COUNT(*) > 0 FROM seasonal_tasks WHERE completed = 1", "1"},
        // The clock stood on each record's own day as it was written.
        {"SELECT COUNT(*) FROM journal_entries WHERE substr(created_at, 1, 10) <> entry_date", "0"},
    };
    for (const auto& [sql, expected] : counts) EXPECT_EQ(opened.text(sql), expected) << sql;

    // Every photo's files are there.
    auto stored = opened.app.db->with_conn([&](db::Connection& conn) {
        return db::query(conn, "SELECT entity_type || '/' || filename FROM attachments",
                         [](const db::Statement& row) { return row.get_text(0); });
    });
    ASSERT_TRUE(stored.has_value());
    for (const auto& file : *stored)
        EXPECT_TRUE(std::filesystem::exists(home / kIdentifier / "attachments" / file)) << file;
}

TEST(DatasetTest, ADataHomeWithADatabaseIsRefused) {
    TempDir home;
    { Opened started(home.path()); }
    auto again = dataset::generate(home.path(), 1);
    ASSERT_FALSE(again.has_value());
    EXPECT_NE(again.error().message().find("already"), std::string::npos) << again.error().message();
}

// Every stored column of every table, but the times SQLite stamps itself (column defaults, the
// schema's start), the files named by a random UUID, and the migration history.
std::string all_records(Opened& opened) {
    const std::pair<const char*, const char*> tables[] = {
        {"journal_entries", "*"},
        {"attachments", "entity_type, entity_id, original_filename, mime_type, size_bytes, width, height"},
        {"beds", "*"},
        {"crops", "id, name, variety, days_to_maturity, frost_tolerance, spacing_inches, color, notes"},
        {"plantings", "*"},
        {"harvest_events", "id, planting_id, date, quantity, unit, disposition, notes"},
        {"seed_inventory", "*"},
        {"garlic_records", "*"},
        {"pantry_items", "*"},
        {"freezer_items", "*"},
        {"meals", "*"},
        {"meal_ingredients", "id, meal_id, source_type, source_id, quantity, notes"},
        {"annual_goals", "*"},
        {"seasonal_tasks", "*"},
        {"maintenance_projects", "*"},
        {"maintenance_tasks", "*"},
        {"maintenance_materials", "*"},
        {"annual_maintenance", "*"},
        {"financial_transactions", "*"},
        {"financial_goals", "*"},
        {"tractor_sessions", "*"},
        {"tractor_service", "*"},
        {"barter_exchanges", "*"},
        {"app_meta", "key, CASE key WHEN 'schema_initialized_at' THEN '' ELSE value END"},
    };
    std::string out;
    for (const auto& [table, columns] : tables) {
        auto rows = opened.app.db->with_conn([&](db::Connection& conn) {
            const std::string list =
                std::string_view(columns) == "*"
                    ? first_text(conn,
                                 std::string("SELECT group_concat(name, ', ') FROM pragma_table_info('") + table + "')")
                    : columns;
            // json_array gives one text per row whatever the columns' types.
            return db::query(conn, "SELECT json_array(" + list + ") FROM " + table + " ORDER BY rowid",
                             [](const db::Statement& row) { return row.get_text(0); });
        });
        if (!rows) return std::string("error: ") + table + ": " + rows.error().message();
        out += table;
        for (const auto& row : *rows) (out += '\n') += row;
        out += '\n';
    }
    return out;
}

// One test for both, since each run takes seconds.
TEST(DatasetTest, OneYearHoldsAYearOfEachRecordAndASecondRunTheSame) {
    TempDir first;
    TempDir second;
    generate_one_year(first.path());
    generate_one_year(second.path());
    expect_a_year_of_each_record(first.path());
    Opened a(first.path());
    Opened b(second.path());
    const auto records = all_records(a);
    ASSERT_EQ(records.rfind("error", 0), std::string::npos) << records;
    EXPECT_TRUE(records == all_records(b));
}

}  // namespace
}  // namespace fennmoor::testing
