#include "search/fts_match_query.hpp"

#include <string>
#include <vector>

#include "support/core_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using search::fts_match_query;
using Outcome = search::FtsMatchQuery::Outcome;

struct TypedQuery {
    std::string typed;
    Outcome outcome;
    std::string expression;
    std::vector<std::string> found;  // dates the journal search finds on the fixture, best first
};

// Each entry is found by its own words only, so the dates say which words matched.
class FtsMatchQueryTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        const std::pair<const char*, const char*> entries[] = {
            {"2024-05-01", "We tried no-till beds this spring."},
            {"2024-05-02", "Tested the well-water pump."},
            {"2024-05-03", "I don't like weeding, garlic or onions?"},
            {"2024-05-04", "Café au lait after planting garlic, ½ row of 日本 radish."},
            {"2024-05-05", "Tilled beds with no plan."},
            {"2024-05-06", "snake_case and C++ & C# notes."},
        };
        for (auto [date, text] : entries) {
            ok("upsert_journal_entry", payload_args(journal_entry_payload({{"entry_date", date}, {"text", text}})));
        }
    }
    std::vector<std::string> found(const std::string& typed) {
        ipc::Json args = {{"query", typed}, {"limit", -1}};
        std::vector<std::string> dates;
        for (const auto& hit : ok("search_journal", args.dump())) dates.push_back(hit["entry_date"]);
        std::sort(dates.begin(), dates.end());
        return dates;
    }
};

TEST_F(FtsMatchQueryTest, TypedQueriesBecomeTheirExpressionAndFindTheirEntries) {
    const TypedQuery cases[] = {
        {"", Outcome::None, "", {}},
        {" \t  \n", Outcome::None, "", {}},
        {"\u00A0\u3000", Outcome::None, "", {}},
        {"  garlic   onions  ", Outcome::Expression, R"("garlic"* "onions"*)", {"2024-05-03"}},
        {"Garlic, Onions!", Outcome::Expression, R"("Garlic"* "Onions"*)", {"2024-05-03"}},
        {"gar", Outcome::Expression, R"("gar"*)", {"2024-05-03", "2024-05-04"}},
        {"plant", Outcome::Expression, R"("plant"*)", {"2024-05-04"}},
        // Dropped characters split a word, so the apostrophe's two sides stay a phrase.
        {"don't", Outcome::Expression, R"("don t"*)", {"2024-05-03"}},
        // A word given twice is searched once, and finds what it finds once.
        {"C++ & C#", Outcome::Expression, R"("C"*)", {"2024-05-04", "2024-05-06"}},
        {"C", Outcome::Expression, R"("C"*)", {"2024-05-04", "2024-05-06"}},
        {"snake_case", Outcome::Expression, R"("snake_case"*)", {"2024-05-06"}},
        // A hyphen inside the quotes is a word break, not a column filter.
        {"no-till", Outcome::Expression, R"("no-till"*)", {"2024-05-01"}},
        {"well-water", Outcome::Expression, R"("well-water"*)", {"2024-05-02"}},
        // Quoted, OR is a word, not an operator.
        {"OR", Outcome::Expression, R"("OR"*)", {"2024-05-03"}},
        {"or", Outcome::Expression, R"("or"*)", {"2024-05-03"}},
        {"café ½ 日本", Outcome::Expression, R"("café"* "½"* "日本"*)", {"2024-05-04"}},
        {"cafe", Outcome::Expression, R"("cafe"*)", {"2024-05-04"}},
        {"???", Outcome::NothingToMatch, "", {}},
        {"??? !!!", Outcome::NothingToMatch, "", {}},
        {"\"", Outcome::NothingToMatch, "", {}},
        {"\"\"", Outcome::Expression, "\"\"", {}},
        // A query that opens and closes with a quote is FTS5's own syntax, untouched.
        {" \"no-till beds\" ", Outcome::Expression, "\"no-till beds\"", {"2024-05-01"}},
        {"\"garlic\" OR \"pump\"",
         Outcome::Expression,
         "\"garlic\" OR \"pump\"",
         {"2024-05-02", "2024-05-03", "2024-05-04"}},
        // An unterminated quote is an ordinary word.
        {"\"garlic", Outcome::Expression, R"("garlic"*)", {"2024-05-03", "2024-05-04"}},
        {"beds\"", Outcome::Expression, R"("beds"*)", {"2024-05-01", "2024-05-05"}},
        {"garlic garlic", Outcome::Expression, R"("garlic"*)", {"2024-05-03", "2024-05-04"}},
        {"garlic", Outcome::Expression, R"("garlic"*)", {"2024-05-03", "2024-05-04"}},
        {"garlic onions garlic onions garlic", Outcome::Expression, R"("garlic"* "onions"*)", {"2024-05-03"}},
        {"don't don;t", Outcome::Expression, R"("don t"*)", {"2024-05-03"}},
        // Only the same phrase is a repeat: a prefix of a word and another case are words of their own.
        {"gar garlic Garlic", Outcome::Expression, R"("gar"* "garlic"* "Garlic"*)", {"2024-05-03", "2024-05-04"}},
        {"col:umn (a) ^b +c d*", Outcome::Expression, R"("col umn"* "a"* "b"* "c"* "d"*)", {}},
        {"-", Outcome::Expression, R"("-"*)", {}},
    };
    for (const auto& c : cases) {
        const auto result = fts_match_query(c.typed);
        EXPECT_EQ(result.outcome, c.outcome) << c.typed;
        EXPECT_EQ(result.expression, c.expression) << c.typed;
        EXPECT_EQ(found(c.typed), c.found) << c.typed;
    }
}

// Each query's last word matches no entry: the search finds garlic's entry only when that word
// is past the bound and left out. The words differ in case alone, so that none is a repeat and
// every one matches garlic.
TEST_F(FtsMatchQueryTest, OnlyTheFirstWordsThatKeepACharacterAreSearched) {
    const auto kept = search::kMaxSearchWords;
    auto spellings = [](std::size_t count, const std::string& between, bool as_terms) {
        std::string text;
        for (std::size_t mask = 0; mask < count; ++mask) {
            std::string word = "garlic";
            for (std::size_t i = 0; i < word.size(); ++i) {
                if (mask & (std::size_t{1} << i)) word[i] = static_cast<char>(word[i] - 'a' + 'A');
            }
            text += as_terms ? "\"" + word + "\"*" : word;
            text += between;
        }
        return text;
    };
    auto repeated = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += piece;
        return text;
    };
    const std::string all_kept = spellings(kept, " ", true);
    const TypedQuery cases[] = {
        {spellings(kept - 1, " ", false) + "zucchini",
         Outcome::Expression,
         spellings(kept - 1, " ", true) + "\"zucchini\"*",
         {}},
        {spellings(kept, " ", false) + "zucchini",
         Outcome::Expression,
         all_kept.substr(0, all_kept.size() - 1),
         {"2024-05-03", "2024-05-04"}},
        // Words with nothing left after cleaning are not counted, nor are repeats.
        {repeated("??? ", 500) + repeated("garlic ", 500) + spellings(kept, " ", false) + "zucchini",
         Outcome::Expression,
         all_kept.substr(0, all_kept.size() - 1),
         {"2024-05-03", "2024-05-04"}},
        {repeated("garlic ", 32000), Outcome::Expression, "\"garlic\"*", {"2024-05-03", "2024-05-04"}},
        // The pieces of one word are words of its phrase: a word of more pieces keeps those that fit.
        {repeated("no-", kept - 1) + "till", Outcome::Expression, "\"" + repeated("no-", kept - 1) + "till\"*", {}},
        {repeated("no-", kept) + "till", Outcome::Expression, "\"" + repeated("no-", kept - 1) + "no\"*", {}},
        {"tried " + repeated("garlic-", 5000),
         Outcome::Expression,
         "\"tried\"* \"" + repeated("garlic-", kept - 2) + "garlic\"*",
         {}},
    };
    for (const auto& c : cases) {
        const auto result = fts_match_query(c.typed);
        EXPECT_EQ(result.outcome, c.outcome) << c.typed.size();
        EXPECT_EQ(result.expression, c.expression) << c.typed.size();
        EXPECT_EQ(found(c.typed), c.found) << c.typed.size();
    }
}

// FTS5's own syntax passes unchanged up to the bound; past it, the search is refused with our
// message, since any part of it would find what the phrase does not hold (the first words of
// 2024-05-03 and then one that is elsewhere in it, so that the words alone would find it).
TEST_F(FtsMatchQueryTest, AQuotedQueryIsAPhraseUpToTheBoundAndRefusedPastIt) {
    const std::string words[] = {"I", "don't", "like", "weeding", "garlic", "or", "onions"};
    auto quoted = [&](std::size_t count, const std::string& last) {
        std::string text = "\"";
        for (std::size_t i = 0; i + 1 < count; ++i) text += words[i % std::size(words)] + " ";
        return text + last + "\"";
    };
    const auto kept = search::kMaxSearchWords;
    // "don't" is two words, so count - 1 of the list's words make count search words with it
    // once: 7 listed words are 8 search words.
    const std::string within = quoted(kept - kept / 8, "I");
    ASSERT_EQ(search::count_search_words(within), kept);
    EXPECT_EQ(fts_match_query(within), (search::FtsMatchQuery{Outcome::Expression, within}));
    EXPECT_EQ(found(within), std::vector<std::string>{});
    EXPECT_EQ(found("\"I don't like weeding\""), std::vector<std::string>{"2024-05-03"});

    const std::string past = quoted(kept - kept / 8 + 1, "I");
    ASSERT_EQ(search::count_search_words(past), kept + 1);
    EXPECT_EQ(fts_match_query(past).outcome, Outcome::QuotedTooLong);
    std::string hyphenated = "\"a";
    for (std::size_t i = 0; i < kept; ++i) hyphenated += "-a";
    hyphenated += "\"";
    ASSERT_EQ(search::count_search_words(hyphenated), kept + 1);
    for (const std::string& typed : {past, hyphenated, "\"" + std::string(100000, 'x') + " " + past.substr(1)}) {
        EXPECT_EQ(fts_match_query(typed).outcome, Outcome::QuotedTooLong) << typed.size();
        for (const char* command : {"search_journal", "search_maintenance_tasks", "global_search"}) {
            ipc::Json args = {{"query", typed}};
            EXPECT_EQ(fail(command, args.dump()), search::kQuotedTooLongMessage) << command;
        }
    }
}

// The substring searches look for the same first words as typed: every white-space separated word
// counts, cleaned or not, and the white space between the kept words stays as it was.
TEST_F(FtsMatchQueryTest, TheFirstSearchWordsAreTheTextUpToTheEndOfTheLastKeptWord) {
    std::string kept_words;
    for (std::size_t i = 0; i < search::kMaxSearchWords; ++i) kept_words += (i % 2 ? "\u3000??? " : "garlic  ");
    kept_words.pop_back();
    const struct {
        std::string text;
        std::string first;
    } cases[] = {
        {"", ""},
        {"garlic", "garlic"},
        {"garlic \t onions", "garlic \t onions"},
        {kept_words, kept_words},
        {kept_words + " zucchini beans", kept_words},
        {kept_words + "\n\n", kept_words},
    };
    for (const auto& c : cases) EXPECT_EQ(search::first_search_words(c.text), c.first) << c.text.size();
}

}  // namespace
}  // namespace fennmoor::testing
