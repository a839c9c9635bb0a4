// The tables recorded for each command are those its statements reach in SQLite itself: through
// joins, triggers, the cascades of foreign keys and full-text tables, and on every path the
// command takes (cooking deducts stock only when the meal's state changes).
#include <gtest/gtest.h>

#include "app.hpp"
#include "shapes/table_access.hpp"

namespace fennmoor::testing {
namespace {

struct Reach {
    const char* command;
    const char* table;
    bool writes;
};

TEST(TableAccessTest, EachCommandReachesTheTablesOfItsJoinsTriggersAndCascades) {
    const auto access = tools::record_table_access(build_command_table());
    ASSERT_TRUE(access.has_value()) << access.error();
    const Reach cases[] = {
        {"upsert_crop", "crops", true},
        // A bed's garlic records lose their bed; a crop's harvests go with its plantings.
        {"delete_bed", "garlic_records", true},
        {"delete_crop", "harvest_events", true},
        // A trigger keeps the full-text index.
        {"upsert_journal_entry", "journal_entries_fts", true},
        {"set_meal_consumed", "pantry_items", true},
        {"set_meal_consumed", "freezer_items", true},
        // Plantings and packets are read with their crop's name and colour.
        {"list_plantings_by_year", "crops", false},
        {"list_seed_inventory", "crops", false},
        {"list_garlic_records", "beds", false},
        {"list_journal_entries_in_range", "journal_entries", false},
        {"global_search", "journal_entries_fts", false},
    };
    for (const auto& [command, table, writes] : cases) {
        const auto& tables = access->at(command);
        EXPECT_TRUE((writes ? tables.writes : tables.reads).contains(table))
            << command << (writes ? " writes " : " reads ") << table;
    }
    // A full-text table's own tables stay inside it, and SQLite's schema is no table of ours.
    for (const auto& [command, tables] : *access) {
        for (const auto* names : {&tables.reads, &tables.writes}) {
            for (const auto& name : *names) {
                EXPECT_FALSE(name.ends_with("_fts_data") || name.starts_with("sqlite_")) << command << " " << name;
            }
        }
    }
    EXPECT_TRUE(access->at("list_crops").writes.empty());
}

}  // namespace
}  // namespace fennmoor::testing
