/*
 * Fills the tables of the five searched kinds, runs global_search and checks which rows come back,
 * in what order and with which display texts. Journal entries go in through their command, rows of
 * the other kinds through SQL. Most tests then reduce the hits to a list of kind and title and
 * compare that. Two tests send very long queries through a separate helper that keeps the query
 * out of the recording and the failure output.
 */
#include <string>
#include <vector>

#include "support/core_test.hpp"
#include "support/payloads.hpp"
#include "support/statement_trace.hpp"

namespace fennmoor::testing {
namespace {

class GlobalSearchTest : public CoreTest {
protected:
    // The date becomes the title of the hit, so a test with several entries gives each its own
    // date to tell them apart.
    void journal(const std::string& date, const std::string& text) {
        ok("upsert_journal_entry", payload_args(journal_entry_payload({{"entry_date", date}, {"text", text}})));
    }
    ipc::Json search(const std::string& query, std::optional<std::int64_t> limit = std::nullopt) {
        ipc::Json args = {{"query", query}};
        // Added only when given, so a search without a limit sends no such member at all. The
        // limit test sends an explicit null by hand.
        if (limit) args["perKindLimit"] = *limit;
        return ok("global_search", args.dump());
    }
    ipc::Json hits(const std::string& query, std::optional<std::int64_t> limit = std::nullopt) {
        return search(query, limit)["hits"];
    }
    // The search of a query too long to print, or to keep among the fuzzer's seeds: called without
    // recording, and a failure shows only the start of the answer.
    ipc::Json search_long(const std::string& query) {
        const auto reply = ipc::answer(table_, app_, "global_search", ipc::Json{{"query", query}}.dump());
        // Expects and does not assert, because an assertion that leaves the function cannot be
        // used where a value is returned.
        EXPECT_TRUE(reply.ok) << reply.json.substr(0, 200);
        auto parsed = ipc::parse_json(reply.json);
        // A failed or unreadable answer becomes an empty result of the usual shape. Callers can
        // then still index the query and the hits, and the test fails on its comparison instead of
        // on a missing member.
        return parsed && reply.ok ? *parsed : ipc::Json{{"query", nullptr}, {"hits", ipc::Json::array()}};
    }
    // (entity_type, title) of each hit, in order.
    std::vector<std::string> titles(const ipc::Json& list) {
        std::vector<std::string> out;
        for (const auto& hit : list)
            out.push_back(hit["entity_type"].get<std::string>() + ":" + hit["title"].get<std::string>());
        return out;
    }
};

TEST_F(GlobalSearchTest, EachKindGivesItsTitleSubtitleSnippetDateAndPathInKindOrder) {
    // Inserted in reverse kind order: the answer still lists journal first and crops last.
    exec_sql("INSERT INTO crops (name, variety, notes) VALUES ('Garlic', 'Music', 'hardneck garlic')");
    // The word stands only in the given item, not in the title, so this hit shows that the
    // exchanged items are searched as well.
    exec_sql(
        "INSERT INTO barter_exchanges (date, counterparty, given_item, received_item, notes) "
        "VALUES ('2024-06-01', 'Ada', 'garlic braid', 'eggs', '')");
    exec_sql(
        "INSERT INTO pantry_items (name, category, location, notes) VALUES ('Pickled garlic', 'canned', 'basement', "
        "'')");
    exec_sql(
        "INSERT INTO maintenance_tasks (title, category, status, location, description) "
        "VALUES ('Fix the garlic shed roof', 'carpentry', 'open', 'barn', 'the garlic shed leaks')");
    journal("2024-05-01", "Planted garlic today");

    // Journal and maintenance snippets mark the match with << and >>, while the crop snippet is
    // the plain notes. The maintenance snippet comes from the description although the title
    // matches too. Empty pantry and barter notes give null, not an empty text. Each id is 1
    // because every table numbers its own rows.
    const ipc::Json expected = ipc::Json::parse(R"([
      {"entity_type":"journal","id":1,"title":"2024-05-01","subtitle":"Journal entry",
       "snippet":"Planted <<garlic>> today","date":"2024-05-01","path":"/journal?date=2024-05-01"},
      {"entity_type":"maintenance","id":1,"title":"Fix the garlic shed roof",
       "subtitle":"Maintenance · carpentry · open · barn","snippet":"the <<garlic>> shed leaks","date":null,
       "path":"/maintenance"},
      {"entity_type":"pantry","id":1,"title":"Pickled garlic","subtitle":"Pantry · canned · basement","snippet":null,
       "date":null,"path":"/pantry"},
      {"entity_type":"barter","id":1,"title":"Exchange with Ada","subtitle":"Given: garlic braid · Received: eggs",
       "snippet":null,"date":"2024-06-01","path":"/barter"},
      {"entity_type":"crop","id":1,"title":"Garlic — Music","subtitle":"Crop catalog","snippet":"hardneck garlic",
       "date":null,"path":"/garden"}
    ])");
    const auto result = search("garlic");
    EXPECT_EQ(result["hits"], expected);
    // The names are collected in the order they are iterated, to check the member order of the
    // reply as well as its contents. The expected order is not alphabetical, so sorting the
    // members would fail here.
    std::vector<std::string> keys;
    for (auto& [k, v] : result.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"query", "hits"}));
    std::vector<std::string> hit_keys;
    for (auto& [k, v] : result["hits"][0].items()) hit_keys.push_back(k);
    EXPECT_EQ(hit_keys,
              (std::vector<std::string>{"entity_type", "id", "title", "subtitle", "snippet", "date", "path"}));
}

TEST_F(GlobalSearchTest, EmptyLocationsAndVarietiesLeaveOutTheirSeparators) {
    exec_sql(
        "INSERT INTO maintenance_tasks (title, category, status, location) VALUES ('Paint fence', 'painting', 'done', "
        "'')");
    exec_sql(
        "INSERT INTO pantry_items (name, category, location, notes) VALUES ('Paint thinner', 'other', '', 'shed "
        "shelf')");
    exec_sql("INSERT INTO crops (name, variety) VALUES ('Paintbrush lily', '')");
    const auto found = hits("paint");
    // Asserts, since the lines below index three hits and must not run on a shorter list.
    ASSERT_EQ(found.size(), 3u) << found;
    EXPECT_EQ(found[0]["subtitle"], "Maintenance · painting · done");
    EXPECT_EQ(found[1]["subtitle"], "Pantry · other");
    // The match is in the name, yet the snippet shows the notes, which do not contain the query.
    // For this kind it is the row's note and not the place of the match.
    EXPECT_EQ(found[1]["snippet"], "shed shelf");
    EXPECT_EQ(found[2]["title"], "Paintbrush lily");
    // A crop inserted without notes gives a null snippet.
    EXPECT_EQ(found[2]["snippet"], nullptr);
}

TEST_F(GlobalSearchTest, ABlankQueryEchoesItselfWithoutAnyStatementAndOtherQueriesEchoUntrimmed) {
    // An empty substring would match this row, so an empty hit list below shows that a blank query
    // is stopped before any search.
    exec_sql("INSERT INTO crops (name) VALUES ('Kale')");
    // The third text mixes a tab, the wide space U+3000 and a line break, so blank means Unicode
    // white space and not only ASCII.
    for (const char* blank : {"", "   ", "\t\u3000\n"}) {
        ipc::Json result;
        const int statements = statements_run(app_, "", [&] { result = search(blank); });
        EXPECT_EQ(statements, 0) << blank;
        EXPECT_EQ(result, (ipc::Json{{"query", blank}, {"hits", ipc::Json::array()}}));
    }
    // The outer blanks are dropped for matching, since the stored name has none, but the echoed
    // query keeps them.
    const auto result = search("  kale ");
    EXPECT_EQ(result["query"], "  kale ");
    EXPECT_EQ(titles(result["hits"]), (std::vector<std::string>{"crop:Kale"}));
}

TEST_F(GlobalSearchTest, AQueryWithoutASearchableWordRunsNoFullTextStatementButStillSearchesTheOtherKinds) {
    journal("2024-05-01", "what &&& happened");
    exec_sql("INSERT INTO pantry_items (name, category, notes) VALUES ('Mystery jar', 'other', 'label says &&&')");
    ipc::Json found;
    // The journal entry contains the same signs but is not found, because no full-text statement
    // runs. The pantry row is found by its notes as a plain substring.
    EXPECT_EQ(full_text_statements(app_, [&] { found = hits("&&&"); }), 0);
    EXPECT_EQ(titles(found), (std::vector<std::string>{"pantry:Mystery jar"}));
    // The same counter gives 2 for a query with a word, so the 0 above comes from the query and
    // not from a counter that sees nothing.
    EXPECT_EQ(full_text_statements(app_, [&] { hits("mystery"); }), 2);
}

TEST_F(GlobalSearchTest, SubstringKindsFindANameTypedInAnyCase) {
    exec_sql("INSERT INTO crops (name, variety) VALUES ('Ökra', 'Clemson')");
    exec_sql("INSERT INTO pantry_items (name, category, location) VALUES ('Straße salt', 'spice', 'KÜCHE')");
    exec_sql(
        "INSERT INTO barter_exchanges (date, counterparty, given_item, received_item) "
        "VALUES ('2024-01-01', 'ΣΟΦΙΑ', 'honey', 'wool')");
    // SQLite's own LIKE ignores case for ASCII letters only, so these need Unicode case folding on
    // both the query and the stored text. Folding can change the length: "STRASSE" finds "Straße"
    // because ß folds to ss. The matches also cover a crop's variety and a pantry item's location.
    const struct {
        const char* query;
        std::vector<std::string> found;
    } cases[] = {
        {"ökra", {"crop:Ökra — Clemson"}},         {"ÖKRA", {"crop:Ökra — Clemson"}},
        {"öKrA", {"crop:Ökra — Clemson"}},         {"clemson", {"crop:Ökra — Clemson"}},
        {"STRASSE", {"pantry:Straße salt"}},       {"küche", {"pantry:Straße salt"}},
        {"σοφια", {"barter:Exchange with ΣΟΦΙΑ"}}, {"Σοφιά", {}},  // an accent is not case: it still tells texts apart
    };
    for (const auto& c : cases) EXPECT_EQ(titles(hits(c.query)), c.found) << c.query;
}

TEST_F(GlobalSearchTest, EachKindComesInItsOwnOrderAndPercentAndUnderscoreAreWildcards) {
    exec_sql(
        "INSERT INTO pantry_items (name, category, date_added) VALUES "
        "('jar 50a', 'canned', '2024-01-01'), ('jar 50b', 'canned', NULL), ('jar 50c', 'canned', '2024-03-01')");
    exec_sql(
        "INSERT INTO barter_exchanges (date, counterparty) VALUES "
        "('2023-05-01', 'x50 old'), ('2024-05-01', 'x50 new')");
    exec_sql("INSERT INTO crops (name) VALUES ('Zucchini 5 0'), ('Bean 50'), ('Corn 500')");
    // Pantry items come newest first with a missing date last, exchanges newest first, and crops
    // by name. The percent sign matches any run of characters, also an empty one, so "Bean 50" is
    // found.
    EXPECT_EQ(
        titles(hits("50%")),
        (std::vector<std::string>{"pantry:jar 50c", "pantry:jar 50a", "pantry:jar 50b", "barter:Exchange with x50 new",
                                  "barter:Exchange with x50 old", "crop:Bean 50", "crop:Corn 500"}));
    // The underscore stands for exactly one character: "5 0" and "500" match, but "Bean 50" has
    // only one character after its 5. The exchange dates contain "5-0" and would match as well, so
    // their absence shows that the date is not searched.
    EXPECT_EQ(titles(hits("5_0")), (std::vector<std::string>{"crop:Corn 500", "crop:Zucchini 5 0"}));
}

TEST_F(GlobalSearchTest, ThePerKindLimitIsFiveWhenNoneZeroGivesNothingAndNegativeGivesAll) {
    // Two kinds get seven rows each, more than the default of five, so the limit shows in the
    // counts. The journal says "beans" while the query is "bean", so its search must match more
    // than the exact word.
    for (int i = 0; i < 7; ++i) {
        journal("2024-05-0" + std::to_string(i + 1), "beans day " + std::to_string(i));
        exec_sql("INSERT INTO crops (name, variety) VALUES ('Bean', 'v" + std::to_string(i) + "')");
    }
    // The limit applies to each kind separately: none gives 5 + 5 = 10, two gives 2 + 2 = 4, and a
    // negative one gives all 7 + 7 = 14.
    const struct {
        std::optional<std::int64_t> limit;
        std::size_t hits;
    } cases[] = {{std::nullopt, 10}, {0, 0}, {2, 4}, {-1, 14}};
    for (const auto& c : cases) EXPECT_EQ(hits("bean", c.limit).size(), c.hits) << c.limit.value_or(99);
    EXPECT_EQ(ok("global_search", R"({"query":"bean","perKindLimit":null})")["hits"].size(), 10u);
    // A fraction is refused, not rounded. Searching backwards from position 0 gives 0 only when
    // the message starts with this text, so the rest of it is left open.
    EXPECT_EQ(fail("global_search", R"({"query":"bean","perKindLimit":2.5})").rfind("invalid args `perKindLimit`", 0),
              0u);
}

TEST_F(GlobalSearchTest, JournalHitsComeBestMatchFirstAndHyphenatedWordsSearch) {
    journal("2024-05-01", "no-till beds and a long story about many other things that happened today");
    // Three matches in a short text rank above one in a long text. A bare hyphen can have a
    // meaning of its own in SQLite's match syntax, so the query must reach the engine as a word to
    // find anything.
    journal("2024-05-02", "no-till no-till no-till");
    const auto found = hits("no-till");
    EXPECT_EQ(titles(found), (std::vector<std::string>{"journal:2024-05-02", "journal:2024-05-01"}));
}

TEST_F(GlobalSearchTest, AMatchTextTheEngineRefusesFailsTheWholeSearch) {
    exec_sql("INSERT INTO crops (name) VALUES ('garlic')");
    journal("2024-05-01", "garlic");
    // After JSON decoding the query ends in a quote that is never closed. The engine's error fails
    // the command, and no partial list from the other kinds is returned.
    const auto message = fail("global_search", R"({"query":"\"garlic\" OR \""})");
    EXPECT_EQ(message.rfind("database error: ", 0), 0u) << message;
}

// A pasted page of text: the full-text kinds keep its first 64 words, and so do the substring kinds,
// whose LIKE pattern SQLite would otherwise refuse past 50,000 bytes with its own error.
TEST_F(GlobalSearchTest, ATenMegabyteQuerySearchesItsFirstWordsInEveryKind) {
    std::string first_words;
    // Builds "word0 word1" and so on up to "word63", exactly the 64 words that are kept, with no
    // blank in front of the first.
    for (int i = 0; i < 64; ++i) first_words += (i ? " word" : "word") + std::to_string(i);
    journal("2024-05-01", "Notes: " + first_words + " and more");
    exec_sql(
        "INSERT INTO pantry_items (name, category, notes) "
        "VALUES ('All of them', 'other', 'x " +
        first_words + " y')");
    // Holds only three of the words. It must stay out, because the substring kinds look for the
    // kept words as one connected text and not one by one.
    exec_sql("INSERT INTO pantry_items (name, category, notes) VALUES ('Some of them', 'other', 'word0 word1 word2')");
    exec_sql("INSERT INTO crops (name, notes) VALUES ('Kale', '" + first_words + "')");
    // The padding brings the query to at least 10,000,000 bytes. No row contains "pasted", so any
    // word used beyond the first 64 would lose the matches.
    std::string query = first_words;
    while (query.size() < 10'000'000) query += " pasted text that goes on";

    const auto result = search_long(query);
    // The echo is the whole query, not the shortened one. The comparison is made inside
    // EXPECT_TRUE so that a failure does not print both texts.
    EXPECT_TRUE(result["query"] == query);
    EXPECT_EQ(titles(result["hits"]),
              (std::vector<std::string>{"journal:2024-05-01", "pantry:All of them", "crop:Kale"}));
}

TEST_F(GlobalSearchTest, AQueryWordLongerThanTheSubstringPatternLimitIsCutAtAWholeCharacter) {
    const struct {
        const char* character;
        std::size_t bytes;
    } cases[] = {{"a", 1}, {"é", 2}, {"日", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        // Removes the rows of the case before, whose names are the same.
        exec_sql("DELETE FROM crops");
        // After one "x" the pattern's room of 49,998 bytes ends inside a character of two or three bytes.
        std::string long_note = "x";
        while (long_note.size() < 60'000) long_note += c.character;
        // The long note exceeds the pattern and so contains it whole. The short one is "x" and
        // three whole characters, 10 bytes for the last case, and would be found only if the query
        // were cut far too short.
        exec_sql("INSERT INTO crops (name, notes) VALUES ('Long', '" + long_note + "'), ('Short', '" +
                 long_note.substr(0, 1 + 3 * c.bytes) + "')");
        // One word without a blank, so the limit on the number of words cannot shorten it and only
        // the byte limit does. For the three-byte character 49,997 bytes remain after the "x",
        // room for 16,665 whole characters, which makes a text of 49,996 bytes.
        std::string query = "x";
        while (query.size() < 1'000'000) query += c.character;
        EXPECT_EQ(titles(search_long(query)["hits"]), (std::vector<std::string>{"crop:Long"}));
    }
}

}  // namespace
}  // namespace fennmoor::testing
