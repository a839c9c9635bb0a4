/*
 * Exercises the journal commands from saving through reading, listing and deleting to full-text
 * search. Most tests store entries through the save helper, which goes through the upsert command,
 * and then compare what other commands return. SQL is used directly where a test needs a state the
 * commands would not produce, or has to see the stored column itself. Timestamps are made
 * predictable by fixing a shared clock before saving, and the fixture releases it after each test.
 */
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "clock.hpp"
#include "support/core_test.hpp"
#include "support/payloads.hpp"
#include "support/statement_trace.hpp"

namespace fennmoor::testing {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

class JournalTest : public CoreTest {
protected:
    // The fixed time lives outside the fixture, so without this reset it would carry over into
    // whichever test runs next.
    void TearDown() override { clock::set_fixed_now(std::nullopt); }

    // Saves through the upsert command and returns the stored entry. A date that already has an
    // entry is updated, so tests that need several entries must use different dates.
    ipc::Json save(const std::string& date, const std::string& text, const ipc::Json& tags = ipc::Json::array()) {
        return ok("upsert_journal_entry",
                  payload_args(journal_entry_payload({{"entry_date", date}, {"text", text}, {"tags", tags}})));
    }
    // Keeps the order of the list, so a comparison with its result checks sorting as well as
    // content.
    std::vector<std::string> dates_of(const ipc::Json& list) {
        std::vector<std::string> out;
        for (const auto& item : list) out.push_back(item["entry_date"].get<std::string>());
        return out;
    }
    // Inserts the database row alone, with no file behind it. The arguments are pasted between
    // single quotes, so they must not contain one themselves.
    void attach_row(const std::string& entity_type, std::int64_t entity_id, const std::string& filename) {
        exec_sql(
            "INSERT INTO attachments (entity_type, entity_id, filename, original_filename, mime_type, size_bytes) "
            "VALUES ('" +
            entity_type + "', " + std::to_string(entity_id) + ", '" + filename + "', 'a.txt', 'text/plain', 1)");
    }
};

TEST_F(JournalTest, SavingANewDateStoresTheEntryWithBothTimestampsFromTheClock) {
    // These parts add up to 2024-05-01T17:03:12.345Z, the value expected for both timestamps. The
    // milliseconds are not zero, so losing them would show.
    clock::set_fixed_now(sys_days{2024y / 5 / 1} + 17h + 3min + 12s + 345ms);
    auto entry = save("2024-05-01", "  Planted garlic.\n", {"Garden"});
    // The text keeps its leading spaces and final newline, while the tag is lower-cased: just the
    // tags are normalised.
    EXPECT_EQ(entry, ipc::Json::parse(R"({"id":1,"entry_date":"2024-05-01","text":"  Planted garlic.\n",)"
                                      R"("tags":["garden"],"created_at":"2024-05-01T17:03:12.345Z",)"
                                      R"("updated_at":"2024-05-01T17:03:12.345Z"})"));
}

TEST_F(JournalTest, SavingTheSameDateAgainUpdatesTextTagsAndUpdatedAtButKeepsIdAndCreatedAt) {
    clock::set_fixed_now(sys_days{2024y / 5 / 1} + 8h);
    auto first = save("2024-05-01", "first", {"a"});
    // The clock moves by a day and an hour between the saves, so created_at and updated_at must
    // differ. The entry's own date does not follow the clock.
    clock::set_fixed_now(sys_days{2024y / 5 / 2} + 9h);
    auto second = save("2024-05-01", "second", {"b"});
    EXPECT_EQ(second["id"], first["id"]);
    EXPECT_EQ(second["created_at"], "2024-05-01T08:00:00.000Z");
    EXPECT_EQ(second["updated_at"], "2024-05-02T09:00:00.000Z");
    EXPECT_EQ(second["text"], "second");
    // The new tags replace the old ones; a merge would have given both a and b.
    EXPECT_EQ(second["tags"], ipc::Json({"b"}));
    EXPECT_EQ(query_text("SELECT count(*) FROM journal_entries"), "1");
    EXPECT_EQ(ok("get_journal_entry_by_date", R"({"date":"2024-05-01"})"), second);
}

// One row of the tag table: the tags as sent, the comma-joined text expected in the column, and
// the list expected in the reply.
struct TagCase {
    std::vector<std::string> typed;
    std::string stored;
    std::vector<std::string> read_back;
};

// Sorting by bytes puts "-" before digits, digits before "_", and "_" before small letters. An
// accented letter such as é starts with a byte above the ASCII range, so it comes after
// "zucchini".
TEST_F(JournalTest, TagsAreTrimmedLowerCasedSortedByBytesAndDeduplicated) {
    const TagCase cases[] = {
        {{" Garden ", "chores", "garden", "Chores", ""}, "chores,garden", {"chores", "garden"}},
        {{"éclair", "Zucchini", "2024"}, "2024,zucchini,éclair", {"2024", "zucchini", "éclair"}},
        {{"b", "-x", "_y", "9"}, "-x,9,_y,b", {"-x", "9", "_y", "b"}},
        {{"", "   ", "\t"}, "", {}},
        // Unicode white space (no-break space, ideographic space) is trimmed like a space.
        {{"\u00A0Tomato\u3000", "tomato"}, "tomato", {"tomato"}},
        // Full lower-casing: accented capitals, final sigma, dotted capital I.
        {{"ÉCLAIR", "ΟΔΟΣ", "İ"}, "i\u0307,éclair,οδος", {"i\u0307", "éclair", "οδος"}},
        // A comma inside a tag is stored as typed and so reads back as two tags.
        {{"a,b"}, "a,b", {"a", "b"}},
    };
    // Each case gets a date of its own, so it inserts a new entry and does not update the last
    // one. The zero is needed because the date form demands two digits for the day.
    int day = 1;
    for (const auto& c : cases) {
        const std::string date = "2024-06-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        ++day;
        auto entry = save(date, "x", c.typed);
        // The column is read with SQL because the reply alone could hide how the tags are stored.
        EXPECT_EQ(query_text("SELECT tags FROM journal_entries WHERE entry_date = '" + date + "'"), c.stored)
            << ipc::Json(c.typed).dump();
        EXPECT_EQ(entry["tags"], ipc::Json(c.read_back)) << ipc::Json(c.typed).dump();
    }
}

TEST_F(JournalTest, StoredTagsAreSplitAtCommasTrimmedAndEmptyPiecesDropped) {
    save("2024-05-01", "x");
    // Writes text that saving would not produce, to show that reading does its own clean-up: ' a
    // ,, b,' splits into " a ", "", " b" and "", which leaves a and b.
    exec_sql("UPDATE journal_entries SET tags = ' a ,, b,' WHERE entry_date = '2024-05-01'");
    EXPECT_EQ(ok("get_journal_entry_by_date", R"({"date":"2024-05-01"})")["tags"], ipc::Json({"a", "b"}));
}

TEST_F(JournalTest, EveryDateArgumentThatIsNotARealDayInTheStrictFormIsRefusedWithItsValue) {
    // These cover a month or day that does not exist, 29 February in a common year, missing zeros,
    // other separators, extra characters at either end, and full-width digits, which look like
    // digits but are not ASCII.
    const std::string bad[] = {"2024-13-01", "2024-02-30", "2023-02-29",  "2024-1-01",        "2024-01-1",
                               "",           "2024/01/01", " 2024-01-01", "2024-01-01T00:00", "２０２４-01-01"};
    for (const auto& value : bad) {
        const auto expected = "invalid date '" + value + "' (expected YYYY-MM-DD)";
        // The value is quoted by the JSON writer and then spliced into each body, while the
        // message must repeat it exactly as sent, leading space included.
        const auto v = ipc::Json(value).dump();
        EXPECT_EQ(fail("upsert_journal_entry", R"({"payload":{"entry_date":)" + v + R"(,"text":"","tags":[]}})"),
                  expected);
        EXPECT_EQ(fail("get_journal_entry_by_date", R"({"date":)" + v + "}"), expected);
        // Across the two range commands the bad value is tried once as start and once as end, with
        // a valid date on the other side.
        EXPECT_EQ(fail("list_journal_entries_in_range", R"({"start":)" + v + R"(,"end":"2024-01-31"})"), expected);
        EXPECT_EQ(fail("list_journal_day_indicators", R"({"start":"2024-01-01","end":)" + v + "}"), expected);
    }
    EXPECT_EQ(query_text("SELECT count(*) FROM journal_entries"), "0");
    // A leap day is a real day.
    save("2024-02-29", "leap");
}

TEST_F(JournalTest, WithTwoBadDatesTheMessageNamesStart) {
    EXPECT_EQ(fail("list_journal_entries_in_range", R"({"start":"2024-00-01","end":"2024-99-99"})"),
              "invalid date '2024-00-01' (expected YYYY-MM-DD)");
}

TEST_F(JournalTest, ReadingADateWithoutAnEntryAnswersNull) {
    // The raw reply is compared because a missing entry is a success with null and not an error.
    EXPECT_EQ(call("get_journal_entry_by_date", R"({"date":"2024-05-01"})").json, "null");
}

TEST_F(JournalTest, RangeListIsInclusiveNewestFirstAndEmptyWhenStartIsAfterEnd) {
    // Two dates lie one day outside May and two lie on its bounds, so an exclusive comparison at
    // either end would change the list.
    for (auto d : {"2024-04-30", "2024-05-01", "2024-05-15", "2024-05-31", "2024-06-01"}) save(d, d);
    EXPECT_EQ(dates_of(ok("list_journal_entries_in_range", R"({"start":"2024-05-01","end":"2024-05-31"})")),
              (std::vector<std::string>{"2024-05-31", "2024-05-15", "2024-05-01"}));
    EXPECT_EQ(dates_of(ok("list_journal_entries_in_range", R"({"start":"2024-05-15","end":"2024-05-15"})")),
              (std::vector<std::string>{"2024-05-15"}));
    EXPECT_EQ(ok("list_journal_entries_in_range", R"({"start":"2024-05-31","end":"2024-05-01"})"), ipc::Json::array());
}

TEST_F(JournalTest, DayIndicatorsTellTextTagsAndJournalAttachmentsOldestFirst) {
    // Just spaces are stripped when has_text is decided: three spaces count as no text, but a lone
    // newline or tab counts as text.
    const auto a = save("2024-05-03", "   ", {"chores", "fence", "garden"})["id"].get<std::int64_t>();
    const auto b = save("2024-05-01", "\n")["id"].get<std::int64_t>();
    save("2024-05-02", "\t");
    save("2024-05-04", " words ");
    save("2024-06-01", "outside the window");
    attach_row("journal_entry", a, "1.txt");
    attach_row("journal_entry", a, "2.txt");
    attach_row("maintenance_task", b, "3.txt");  // same number, other owner kind: not counted

    auto indicators = ok("list_journal_day_indicators", R"({"start":"2024-05-01","end":"2024-05-31"})");
    EXPECT_EQ(indicators, ipc::Json::parse(R"([
        {"entry_date":"2024-05-01","has_text":true,"tag_count":0,"attachment_count":0},
        {"entry_date":"2024-05-02","has_text":true,"tag_count":0,"attachment_count":0},
        {"entry_date":"2024-05-03","has_text":false,"tag_count":3,"attachment_count":2},
        {"entry_date":"2024-05-04","has_text":true,"tag_count":0,"attachment_count":0}])"));
}

TEST_F(JournalTest, DeletingRemovesTheEntryFromListsAndSearchAndAnUnknownIdIsASuccess) {
    const auto id = save("2024-05-01", "garlic")["id"].get<std::int64_t>();
    EXPECT_EQ(call("delete_journal_entry", R"({"id":)" + std::to_string(id) + "}").json, "null");
    EXPECT_EQ(call("get_journal_entry_by_date", R"({"date":"2024-05-01"})").json, "null");
    EXPECT_EQ(ok("search_journal", R"({"query":"garlic"})"), ipc::Json::array());
    // An id that was never stored gives the same null as a real deletion, so deleting twice is
    // harmless to the caller.
    EXPECT_EQ(call("delete_journal_entry", R"({"id":999})").json, "null");
}

TEST_F(JournalTest, SavingADeletedDateAgainMakesANewEntryThatDoesNotInheritTheOldAttachments) {
    clock::set_fixed_now(sys_days{2024y / 5 / 1});
    const auto old_id = save("2024-05-01", "x")["id"].get<std::int64_t>();
    attach_row("journal_entry", old_id, "old.txt");
    ok("delete_journal_entry", R"({"id":)" + std::to_string(old_id) + "}");
    clock::set_fixed_now(sys_days{2024y / 5 / 2});
    auto fresh = save("2024-05-01", "y");
    // The new entry must not reuse the old id. Attachments are found by owner kind and number, so
    // a reused id could pick up rows left from the deleted entry.
    EXPECT_NE(fresh["id"], old_id);
    EXPECT_EQ(fresh["created_at"], "2024-05-02T00:00:00.000Z");
    auto indicators = ok("list_journal_day_indicators", R"({"start":"2024-05-01","end":"2024-05-01"})");
    EXPECT_EQ(indicators[0]["attachment_count"], 0);
}

TEST_F(JournalTest, ThePayloadReadsAsAnArrayOfItsThreeFields) {
    auto from_array =
        ok("upsert_journal_entry", payload_args(positional(journal_entry_payload(
                                       {{"entry_date", "2024-05-01"}, {"text", "text"}, {"tags", {"T"}}}))));
    EXPECT_EQ(from_array["tags"], ipc::Json({"t"}));
    EXPECT_EQ(from_array["text"], "text");
}

// Adds nothing to its base; it groups the search tests under their own suite name with the same
// helpers and clock reset.
class JournalSearchTest : public JournalTest {};

TEST_F(JournalSearchTest, TheLimitIs25WhenNoneZeroGivesNothingAndNegativeGivesAll) {
    // Thirty matching entries exceed the default of 25, so the default can be told from having no
    // limit.
    for (int i = 1; i <= 30; ++i) save("2024-01-" + std::string(i < 10 ? "0" : "") + std::to_string(i), "garlic");
    const struct {
        std::string args;
        std::size_t hits;
    } cases[] = {
        {R"({"query":"garlic"})", 25},          {R"({"query":"garlic","limit":null})", 25},
        {R"({"query":"garlic","limit":0})", 0}, {R"({"query":"garlic","limit":-1})", 30},
        {R"({"query":"garlic","limit":3})", 3}, {R"({"query":"garlic","limit":-7})", 30},
    };
    // In SQLite a negative LIMIT means no limit, which is why -1 and -7 both give 30.
    for (const auto& c : cases) EXPECT_EQ(ok("search_journal", c.args).size(), c.hits) << c.args;
}

TEST_F(JournalSearchTest, AStemmedWordIsFoundAndMarkedInTheSnippet) {
    // The index compares word stems, so "planting" finds "planted". The snippet marks the word as
    // it stands in the text, not as it was typed.
    const auto id = save("2024-05-01", "Today we planted the early potatoes.", {"Garden"})["id"];
    EXPECT_EQ(ok("search_journal", R"({"query":"planting"})"),
              ipc::Json::parse(R"([{"id":)" + id.dump() +
                               R"(,"entry_date":"2024-05-01","snippet":"Today we <<planted>> the early potatoes.",)"
                               R"("tags":["garden"]}])"));
}

TEST_F(JournalSearchTest, ASnippetKeepsTwelveTokensAroundTheMatchWithEllipses) {
    // The match is word 15 of 25. A window of twelve words that contains it can start no earlier
    // than word 4, so a leading ellipsis is certain.
    save("2024-05-01",
         "one two three four five six seven eight nine ten eleven twelve thirteen fourteen garlic fifteen sixteen "
         "seventeen eighteen nineteen twenty twentyone twentytwo twentythree twentyfour");
    auto hits = ok("search_journal", R"({"query":"garlic"})");
    ASSERT_EQ(hits.size(), 1u);
    const auto snippet = hits[0]["snippet"].get<std::string>();
    EXPECT_NE(snippet.find("<<garlic>>"), std::string::npos) << snippet;
    // The last ellipsis must end the snippet. Sizes are in bytes: the ellipsis takes three in
    // UTF-8 and the spaces one each, so it starts five bytes before the end.
    EXPECT_EQ(snippet.rfind(" \u2026 "), snippet.size() - std::string(" \u2026 ").size()) << snippet;
    EXPECT_EQ(snippet.find(" \u2026 "), 0u) << snippet;
}

TEST_F(JournalSearchTest, AHitOnlyInTheTagsGetsTheTextsFirstTwelveTokensUnmarked) {
    // Thirteen words are one more than a snippet holds, so the last is replaced by an ellipsis.
    // The shorter texts come back whole, and an empty one gives an empty snippet.
    save("2024-05-01", "one two three four five six seven eight nine ten eleven twelve thirteen", {"fence"});
    save("2024-05-02", "short note", {"fence"});
    save("2024-05-03", "", {"fence"});
    auto hits = ok("search_journal", R"({"query":"fence","limit":-1})");
    // Hits are ordered by match quality and not by date, so the snippets are looked up by date.
    std::map<std::string, std::string> snippets;
    for (const auto& hit : hits) snippets[hit["entry_date"]] = hit["snippet"];
    EXPECT_EQ(snippets["2024-05-01"], "one two three four five six seven eight nine ten eleven twelve \u2026 ");
    EXPECT_EQ(snippets["2024-05-02"], "short note");
    EXPECT_EQ(snippets["2024-05-03"], "");
}

TEST_F(JournalSearchTest, AfterAnUpdateOnlyTheNewTextIsFound) {
    save("2024-05-01", "rhubarb");
    // Saving the same date again must also remove the old words from the search index, or
    // "rhubarb" would still be found.
    save("2024-05-01", "asparagus");
    EXPECT_EQ(ok("search_journal", R"({"query":"rhubarb"})"), ipc::Json::array());
    EXPECT_EQ(ok("search_journal", R"({"query":"asparagus"})").size(), 1u);
}

TEST_F(JournalSearchTest, HitsComeBestMatchFirst) {
    // The weaker match is saved first, so insertion order would give the wrong result. Three
    // occurrences in a short text rank above one in a long text.
    save("2024-05-01", "garlic and a long story about many other things that happened on the farm today");
    save("2024-05-02", "garlic garlic garlic");
    EXPECT_EQ(dates_of(ok("search_journal", R"({"query":"garlic"})")),
              (std::vector<std::string>{"2024-05-02", "2024-05-01"}));
}

TEST_F(JournalSearchTest, ABlankQueryOrOneWithoutASearchableWordRunsNoFullTextStatement) {
    save("2024-05-01", "no match here");
    for (auto body : {R"({"query":"   "})", R"({"query":""})", R"({"query":"??? !!!"})", R"({"query":"\""})"}) {
        // Runs the search while counting full-text statements. An empty reply alone would not show
        // whether the database had been asked.
        const int statements =
            full_text_statements(app_, [&] { EXPECT_EQ(ok("search_journal", body), ipc::Json::array()); });
        EXPECT_EQ(statements, 0) << body;
    }
    // A normal word gives a count of 1, which proves that the counter works and that the zeros
    // above mean something.
    EXPECT_EQ(full_text_statements(app_, [&] { ok("search_journal", R"({"query":"match"})"); }), 1);
}

TEST_F(JournalSearchTest, AQuotedQueryThatIsNotAnExpressionFailsWithTheDatabaseError) {
    save("2024-05-01", "garlic");
    // The query ends in an opening quote that is not closed, which is a syntax error in a
    // full-text expression. Just the prefix is checked, as the rest of the message is the
    // database's own wording.
    const auto message = fail("search_journal", R"({"query":"\"garlic\" OR \""})");
    EXPECT_EQ(message.rfind("database error: ", 0), 0u) << message;
}

}  // namespace
}  // namespace fennmoor::testing
