// The hits' excerpt is our own FTS5 function, written to answer what FTS5's snippet() answers in
// time that grows with the text instead of with its square. These tests hold the two side by side
// on the same index rows: a table of texts that reach every rule of snippet()'s choice and marking,
// then thousands of generated documents.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "db/query.hpp"
#include "search/fts_match_query.hpp"
#include "support/core_test.hpp"

namespace fennmoor {
namespace {

// One row's excerpts from both functions, taken by a single query so that they describe the same
// match. The rowid is there for the failure message.
struct Excerpts {
    std::int64_t rowid;
    std::string builtin;
    std::string ours;
};

// words(3, 2) gives "w3 w4", and a count of 0 gives an empty string. The numbers let a text
// continue without repeats, as in words(0, 15) followed by words(15, 30), and no filler word
// matches a query for garlic.
std::string words(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) {
        if (!text.empty()) text += ' ';
        text += "w" + std::to_string(i);
    }
    return text;
}

class MarkedExcerptTest : public testing::CoreTest {
protected:
    // A journal entry of its own day.
    void add_entry(const std::string& text, const std::string& tags = "") {
        // The date is 2000-01-01 plus the number of rows already there, so the second entry gets
        // 2000-01-02. That stays unique only while entries are removed all at once, as the table
        // test does.
        auto r = app_.db->with_conn([&](db::Connection& conn) {
            return db::execute(conn,
                               "INSERT INTO journal_entries (entry_date, text, tags) "
                               "VALUES (date('2000-01-01', '+' || (SELECT count(*) FROM journal_entries) || ' days'), "
                               "?1, ?2)",
                               text, tags);
        });
        ASSERT_TRUE(r.has_value()) << r.error().message();
    }

    void add_task(const std::string& title, const std::string& description, const std::string& location) {
        auto r = app_.db->with_conn([&](db::Connection& conn) {
            // The placeholders are numbered because the columns list the location before the
            // description, while the arguments come the other way round.
            return db::execute(conn,
                               "INSERT INTO maintenance_tasks (title, category, status, location, description) "
                               "VALUES (?1, 'grounds', 'open', ?3, ?2)",
                               title, description, location);
        });
        ASSERT_TRUE(r.has_value()) << r.error().message();
    }

    // Both excerpts of every row of `table` that the typed query finds.
    std::vector<Excerpts> excerpts(const std::string& table, int column, int tokens, const std::string& typed) {
        // Queries are written as a person would type them and are turned into an FTS5 expression
        // here. A text that yields no expression fails the test at this point.
        const auto match = search::fts_match_query(typed);
        EXPECT_EQ(match.outcome, search::FtsMatchQuery::Outcome::Expression) << typed;
        // Both calls are built from this one string, so the column, marks and window size can't
        // differ between them. It ends with the closing bracket of the call, as in
        // snippet(journal_entries_fts, 0, '<<', '>>', ' … ', 12).
        const std::string args =
            ", " + std::to_string(column) + ", '<<', '>>', ' \u2026 ', " + std::to_string(tokens) + ")";
        const std::string sql = "SELECT rowid, snippet(" + table + args + ", marked_excerpt(" + table + args +
                                " FROM " + table + " WHERE " + table + " MATCH ?1";
        auto rows = app_.db->with_conn([&](db::Connection& conn) {
            return db::query(
                conn, sql,
                [](const db::Statement& row) { return db::read_columns<std::int64_t, std::string, std::string>(row); },
                match.expression);
        });
        // An ASSERT needs a function that returns void, so this one records the failure and goes
        // on. That is why the rows are tested again before they're read.
        EXPECT_TRUE(rows.has_value()) << rows.error().message();
        std::vector<Excerpts> found;
        if (rows) {
            for (auto& [rowid, builtin, ours] : *rows) found.push_back({rowid, std::move(builtin), std::move(ours)});
        }
        return found;
    }

    // Every row the query finds has the same excerpt from both; at least one row is found.
    void expect_same(const std::string& table, int column, int tokens, const std::string& typed) {
        const auto found = excerpts(table, column, tokens, typed);
        // Without this check, a query that found no row would compare nothing and pass.
        EXPECT_FALSE(found.empty()) << typed;
        for (const auto& row : found) {
            EXPECT_EQ(row.ours, row.builtin)
                << "row " << row.rowid << ", query " << typed << ", " << tokens << " tokens";
        }
    }
};

// The text is a std::string because some are put together at run time and one holds a NUL byte,
// where a plain C string would end.
struct Case {
    const char* name;
    std::string text;
    const char* query;
};

// Has to stand above the table: objects in one source file are initialised in the order they're
// defined, and the table's texts copy this one.
const std::string kFiller40 = words(0, 40);

// Fifteen filler words before a full stop put the match beyond a window of 10 or 12 tokens that
// starts with the text, so the later sentence start has to decide. The long phrase has 13 tokens,
// an odd number more than either window, which can't be split evenly. In the NUL case the length
// of 14 is given because the literal would otherwise stop at the NUL.
const Case kCases[] = {
    {"a short text", "Planted garlic today", "garlic"},
    {"a text shorter than the window, two matches", "garlic and more garlic", "garlic"},
    {"one match amid a long text", kFiller40 + " garlic " + words(40, 40), "garlic"},
    {"a sentence start after a full stop", words(0, 15) + ". The garlic came up in rows " + words(15, 30), "garlic"},
    {"a sentence start after a colon", words(0, 15) + ": garlic notes " + words(15, 30), "garlic"},
    {"a sentence start after a line break and a tab", words(0, 15) + ".\n\tgarlic " + words(15, 30), "garlic"},
    {"a full stop without white space after it", words(0, 15) + ".w15 garlic " + words(16, 30), "garlic"},
    {"a sentence start right at the match", words(0, 15) + ". garlic " + words(15, 30), "garlic"},
    {"the text's first sentence against a later one with more repeats",
     words(0, 5) + " garlic " + words(5, 10) + ". garlic garlic garlic garlic garlic " + words(15, 20), "garlic"},
    {"sentences shorter than the window", "one. two. three. four garlic. five. six. " + words(0, 30), "garlic"},
    {"several phrases",
     words(0, 20) + " onions " + words(20, 20) + " garlic " + words(40, 5) + " onions garlic " + words(45, 30),
     "garlic onions"},
    {"a query word that splits into a phrase of two tokens",
     words(0, 20) + " we don't water the garlic " + words(20, 20) + " don t", "don't"},
    {"prefix matches of different words", words(0, 10) + " garlicky garlic garland " + words(10, 30) + " garlics",
     "garl"},
    {"a match at the very start", "garlic " + kFiller40, "garlic"},
    {"a match at the very end", kFiller40 + " garlic", "garlic"},
    {"a match at the very end after a full stop", kFiller40 + ". garlic", "garlic"},
    {"a word repeated throughout",
     [] {
         std::string text;
         // Words 3, 10, 17 and so on end with a full stop, so new sentences begin at words 4, 11
         // and 18 and each possible window is full of matches.
         for (int i = 0; i < 60; ++i) text += i % 7 == 3 ? "garlic. " : "garlic ";
         return text;
     }(),
     "garlic"},
    {"Unicode words and case folding", words(0, 12) + " Ökra und café, 日本 garlic, naïve Ökra " + words(12, 20),
     "ökra café"},
    {"the same word twice in the query", words(0, 14) + " garlic bulbs " + words(14, 20) + " garlic", "garlic garlic"},
    {"overlapping phrases", words(0, 14) + " garlic bulbs garlic " + words(14, 20) + " bulbs",
     R"("garlic bulbs" OR "bulbs garlic" OR "bulbs")"},
    {"a phrase longer than the window, by an odd count", words(0, 20) + " " + words(100, 13) + " " + words(20, 20),
     R"("w100 w101 w102 w103 w104 w105 w106 w107 w108 w109 w110 w111 w112")"},
    {"a short and a long phrase at the same token", words(0, 14) + " garlic bulbs " + words(14, 20),
     R"("garlic bulbs w14" OR "garlic")"},
    {"text around and between the tokens", "  (garlic)  -- " + words(0, 20) + " ... garlic!!  ", "garlic"},
    {"a NUL byte in the text", words(0, 8) + std::string(" before\0after ", 14) + "garlic " + words(8, 20), "garlic"},
};

TEST_F(MarkedExcerptTest, MatchesSnippetOnEveryTextOfTheTable) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Emptied before each case, so that a query can't also find the text of an earlier one.
        exec_sql("DELETE FROM journal_entries");
        add_entry(c.text);
        for (int tokens : {10, 12}) expect_same("journal_entries_fts", 0, tokens, c.query);
    }
}

// The entries are found through their tags, while the excerpt is taken from column 0, the text.
// That leaves nothing to mark in a text that is long, short or empty, and the two functions must
// still agree.
TEST_F(MarkedExcerptTest, MatchesSnippetWhenTheTextItselfHoldsNoMatch) {
    add_entry(words(0, 30), "garlic");
    add_entry("short note", "garlic");
    add_entry("", "garlic");
    const auto found = excerpts("journal_entries_fts", 0, 12, "garlic");
    ASSERT_EQ(found.size(), 3u);
    for (const auto& row : found) EXPECT_EQ(row.ours, row.builtin) << "row " << row.rowid;
}

// Column 1 is the description. The four rows match in all columns, in the title only, in the
// location only and in the description only, so a match outside the description must affect both
// excerpts in the same way.
TEST_F(MarkedExcerptTest, MatchesSnippetOnTheTaskDescriptionWhateverColumnsMatch) {
    add_task("Garlic shed", words(0, 30) + ". The garlic shed leaks " + words(30, 20), "garlic barn");
    add_task("Garlic beds", "weed the beds", "garden");
    add_task("Fence", words(0, 40), "garlic field");
    add_task("Gutters", "garlic " + words(0, 5), "house");
    for (int tokens : {10, 12}) expect_same("maintenance_tasks_fts", 1, tokens, "garlic");
}

// Words drawn from a small vocabulary, so that matches, repeats, sentence starts and phrases that
// run into each other are frequent.
std::string random_text(std::mt19937& random) {
    // "garlic", "garlicky" and "garland" share the prefix "garl", and "don't" splits into two
    // tokens. The plain space is listed four times to make it the most common gap. The bare full
    // stop has no white space after it, unlike ". ".
    static const char* const kVocabulary[] = {"garlic", "garlicky", "onions", "beds",   "don't", "rain",
                                              "Ökra",   "café",     "日本",   "the",    "a",     "fence",
                                              "bulbs",  "north",    "water",  "garland"};
    static const char* const kGaps[] = {" ", " ", " ", " ", ". ", ": ", ", ", ".\n", "\t", ".", "  ", " - "};
    auto gap = [&] { return kGaps[random() % std::size(kGaps)]; };
    std::string text = random() % 4 == 0 ? gap() : "";
    // About one text in a hundred may reach 1999 words, the others at most 299. A count of 0 is
    // possible too and leaves an empty text or one made only of gaps.
    const int count = static_cast<int>(random() % (random() % 100 == 0 ? 2000 : 300));
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += gap();
        text += kVocabulary[random() % std::size(kVocabulary)];
    }
    if (random() % 4 == 0) text += gap();
    return text;
}

TEST_F(MarkedExcerptTest, MatchesSnippetOverThousandsOfGeneratedDocuments) {
    // The fixed seed repeats the same documents on the next run, so a mismatch can be reproduced.
    std::mt19937 random(20240501);
    auto filled = app_.db->with_conn([&](db::Connection& conn) -> Result<void> {
        // One transaction holds all 1000 inserts, which saves a commit for each. The first failing
        // insert returns its error before the commit is reached.
        auto tx = db::Transaction::begin(conn);
        if (!tx) return std::unexpected(tx.error());
        for (int i = 0; i < 1000; ++i) {
            // One entry in eight is tagged, so that the query can find it even when its text has
            // no match.
            const std::string tags = random() % 8 == 0 ? "garlic" : "";
            auto r = db::execute(conn,
                                 "INSERT INTO journal_entries (entry_date, text, tags) "
                                 "VALUES (date('2000-01-01', '+' || ?1 || ' days'), ?2, ?3)",
                                 std::int64_t{i}, random_text(random), tags);
            if (!r) return r;
        }
        return tx->commit();
    });
    ASSERT_TRUE(filled.has_value()) << filled.error().message();

    const char* const queries[] = {"garlic",
                                   "garl",
                                   "onions garlic",
                                   "don't",
                                   "ökra",
                                   "café 日本",
                                   "beds beds",
                                   "the",
                                   "north water",
                                   R"("garlic bulbs" OR "bulbs garlic")",
                                   R"("garlic" OR "garlic bulbs")",
                                   R"("garlic bulbs" OR "garlic")"};
    std::size_t compared = 0;
    for (const char* query : queries) {
        // 1 and 64 are the smallest and largest windows that snippet() takes.
        for (int tokens : {1, 2, 10, 12, 64}) {
            for (const auto& row : excerpts("journal_entries_fts", 0, tokens, query)) {
                // Stops at the first difference, since one wrong rule could otherwise report
                // thousands of rows.
                ASSERT_EQ(row.ours, row.builtin)
                    << "row " << row.rowid << ", query " << query << ", " << tokens << " tokens";
                ++compared;
            }
        }
    }
    // Twelve queries, five window sizes and 1000 entries give at most 60,000 comparisons. Reaching
    // a third of that shows the queries really found rows.
    EXPECT_GT(compared, 20000u);
}

// Past the matches the excerpt chooses among, the text still gets its excerpt, with every match
// in it marked, and a window there is never chosen: the later, better window here is left for the
// one at the text's start.
TEST_F(MarkedExcerptTest, ATextOfMoreMatchesThanItChoosesAmongGetsAnExcerptAmongTheFirst) {
    std::string text;
    for (int i = 0; i < 30000; ++i) text += i % 2 ? "onions " : "garlic ";
    // Twelve matches in a row would fill a whole window, against six in the window at the start.
    // They come after 15,000 earlier matches.
    text += "garlic garlic garlic garlic garlic garlic garlic garlic garlic garlic garlic garlic";
    add_entry(text);
    // Goes through the search command and compares with a fixed text instead of snippet(). The
    // excerpt has twelve words and no ellipsis in front, because it begins where the text begins.
    const auto hits = ok("search_journal", R"({"query":"garlic"})");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["snippet"],
              "<<garlic>> onions <<garlic>> onions <<garlic>> onions <<garlic>> onions <<garlic>> onions "
              "<<garlic>> onions \u2026 ");
}

}  // namespace
}  // namespace fennmoor
