// The hits' order: match_rank gives, row for row and to the bit, what FTS5's bm25() gives, for
// the expressions the search-word rule writes and for FTS5's own syntax in quotes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "db/query.hpp"
#include "search/match_rows.hpp"
#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

// Loads six journal entries before each test and compares two scores that FTS5 queries give for
// them. ranks() runs one MATCH expression and reads bm25() and match_rank() side by side for each
// matching row. The first test feeds it expressions built by search::fts_match_query and others
// written by hand. The second compares the ids from the search_journal command with those of a
// direct query ordered by bm25(), so a change in either the score or the search's ordering shows
// up.
class MatchRankTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The entries differ in length, in how often a word repeats and in which column holds it.
        // "garlic" is in four of the six and "onions" in two; one entry has no tags, and the last
        // has empty text and matches through its tag alone.
        const std::pair<const char*, const char*> entries[] = {
            {"Planted garlic in the north bed. Garlic again: garlic everywhere.", "garden,garlic"},
            {"Rain all day. Mended the fence by the barn.", "chores"},
            {"The garlic came up; onions are slow. Planting onions next week, then more garlic.", "garden"},
            {"Onions, onions, onions.", ""},
            {"Fence posts for the north field, and a word on garlic at the very end of a longer day of "
             "weeding, mulching, watering and fixing the pump in the greenhouse.",
             "chores,fence"},
            {"", "garlic"},
        };
        for (auto [text, tags] : entries) {
            auto r = app_.db->with_conn([&](db::Connection& conn) {
                // The date is counted from the rows already stored, so the first entry falls on
                // 2000-01-01 and the sixth on 2000-01-06, with no two on the same day.
                return db::execute(conn,
                                   "INSERT INTO journal_entries (entry_date, text, tags) VALUES (date('2000-01-01', "
                                   "'+' || (SELECT count(*) FROM journal_entries) || ' days'), ?1, ?2)",
                                   std::string(text), std::string(tags));
            });
            ASSERT_TRUE(r.has_value()) << r.error().message();
        }
    }

    // Each row's (rowid, bm25, match_rank) for the expression.
    std::vector<std::tuple<std::int64_t, double, double>> ranks(const std::string& expression) {
        // Both scores come from the same statement and the same row, so they are computed from
        // identical match data and no join by rowid is needed.
        auto rows = app_.db->with_conn([&](db::Connection& conn) {
            return db::query(
                conn,
                "SELECT rowid, bm25(journal_entries_fts), match_rank(journal_entries_fts) FROM journal_entries_fts "
                "WHERE journal_entries_fts MATCH ?1",
                [](const db::Statement& row) { return db::read_columns<std::int64_t, double, double>(row); },
                expression);
        });
        // A failed query is recorded here and gives an empty vector, which the caller's check for
        // empty rows then reports together with the expression.
        EXPECT_TRUE(rows.has_value()) << rows.error().message();
        return rows ? *rows : std::vector<std::tuple<std::int64_t, double, double>>{};
    }
};

TEST_F(MatchRankTest, RanksEveryRowExactlyAsBm25Does) {
    std::vector<std::string> expressions;
    // These cover prefixes ("gar" reaches both garlic and garden), a repeated word, a common word,
    // a phrase, OR, and NOT, which drops the entry holding both garlic and onions.
    for (const char* typed : {"garlic", "gar", "onions garlic", "garlic garlic onions", "north fence", "the",
                              "planting", "\"garlic\" OR \"onions\"", "\"north bed\"", "\"garlic\" NOT \"onions\""}) {
        const auto match = search::fts_match_query(typed);
        ASSERT_EQ(match.outcome, search::FtsMatchQuery::Outcome::Expression) << typed;
        expressions.push_back(match.expression);
    }
    // FTS5's own syntax beyond what a quoted query can open with: column filters and NEAR.
    expressions.insert(expressions.end(), {"tags: garlic", "NEAR(garlic onions, 5)", "text: fence OR tags: fence",
                                           "garlic garlic garlic", "{text tags}: onion*"});
    for (const std::string& expression : expressions) {
        const auto rows = ranks(expression);
        // Without this check an expression that matched nothing would pass, because the loop below
        // would compare no rows.
        EXPECT_FALSE(rows.empty()) << expression;
        for (const auto& [rowid, builtin, ours] : rows)
            EXPECT_EQ(ours, builtin) << "row " << rowid << ", " << expression;
    }
}

// The searches order by it: the journal search lists the hits as ORDER BY bm25() would.
TEST_F(MatchRankTest, TheJournalSearchListsTheHitsInBm25Order) {
    auto rows = app_.db->with_conn([&](db::Connection& conn) {
        // bm25() gives better matches lower values, so plain ascending order puts the best hit
        // first. The bound expression is the prefix form of the words typed into the search below.
        return db::query(
            conn,
            "SELECT rowid FROM journal_entries_fts WHERE journal_entries_fts MATCH ?1 "
            "ORDER BY bm25(journal_entries_fts)",
            [](const db::Statement& row) { return db::read_columns<std::int64_t>(row); },
            std::string(R"("garlic"* "the"*)"));
    });
    ASSERT_TRUE(rows.has_value());
    std::vector<std::int64_t> expected;
    for (const auto& [rowid] : *rows) expected.push_back(rowid);
    std::vector<std::int64_t> listed;
    for (const auto& hit : ok("search_journal", R"({"query":"garlic the"})")) listed.push_back(hit["id"]);
    EXPECT_EQ(listed, expected);
    // Two equal lists of one hit would prove nothing about order. Here the first, third and fifth
    // entries contain both words.
    EXPECT_GE(listed.size(), 2u);
}

}  // namespace
}  // namespace fennmoor::testing
