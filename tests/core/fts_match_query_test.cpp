#include "search/fts_match_query.hpp"

#include <string>
#include <vector>

#include "support/core_test.hpp"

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
            ipc::Json args = {{"payload", {{"entry_date", date}, {"text", text}, {"tags", ipc::Json::array()}}}};
            ok("upsert_journal_entry", args.dump());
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
        {"C++ & C#", Outcome::Expression, R"("C"* "C"*)", {"2024-05-04", "2024-05-06"}},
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
        {"\"garlic\" OR \"pump\"", Outcome::Expression, "\"garlic\" OR \"pump\"", {"2024-05-02", "2024-05-03", "2024-05-04"}},
        // An unterminated quote is an ordinary word.
        {"\"garlic", Outcome::Expression, R"("garlic"*)", {"2024-05-03", "2024-05-04"}},
        {"beds\"", Outcome::Expression, R"("beds"*)", {"2024-05-01", "2024-05-05"}},
        {"garlic garlic", Outcome::Expression, R"("garlic"* "garlic"*)", {"2024-05-03", "2024-05-04"}},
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
// is past the bound and left out.
TEST_F(FtsMatchQueryTest, OnlyTheFirstWordsThatKeepACharacterAreSearched) {
    auto repeated = [](const std::string& word, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += word + " ";
        return text;
    };
    const auto kept = search::kMaxSearchWords;
    const TypedQuery cases[] = {
        {repeated("garlic", kept - 1) + "zucchini", Outcome::Expression, repeated("\"garlic\"*", kept - 1) + "\"zucchini\"*", {}},
        {repeated("garlic", kept) + "zucchini", Outcome::Expression, repeated("\"garlic\"*", kept - 1) + "\"garlic\"*", {"2024-05-03", "2024-05-04"}},
        // Words with nothing left after cleaning are not counted.
        {repeated("???", 500) + repeated("don't", kept) + "zucchini", Outcome::Expression,
         repeated("\"don t\"*", kept - 1) + "\"don t\"*", {"2024-05-03"}},
        {repeated("garlic", 32000), Outcome::Expression, repeated("\"garlic\"*", kept - 1) + "\"garlic\"*", {"2024-05-03", "2024-05-04"}},
        // FTS5's own syntax within the bound passes unchanged; past it, a quoted phrase of
        // thousands of words held the core for seconds, so it is read word by word.
        {"\"" + repeated("garlic", kept - 1) + "garlic\"", Outcome::Expression,
         "\"" + repeated("garlic", kept - 1) + "garlic\"", {}},
        {"\"" + repeated("garlic", 32000) + "zucchini\"", Outcome::Expression,
         repeated("\"garlic\"*", kept - 1) + "\"garlic\"*", {"2024-05-03", "2024-05-04"}},
    };
    for (const auto& c : cases) {
        const auto result = fts_match_query(c.typed);
        EXPECT_EQ(result.outcome, c.outcome) << c.typed.size();
        EXPECT_EQ(result.expression, c.expression) << c.typed.size();
        EXPECT_EQ(found(c.typed), c.found) << c.typed.size();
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
