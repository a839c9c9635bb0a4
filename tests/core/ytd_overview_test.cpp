/*
 * Checks the money overview of a year that the command get_ytd_overview answers: totals in and
 * out, spending by month and by category, and the largest expenses of the current month. Tests
 * store transactions in bulk, or by SQL where the stored text itself matters, then compare the
 * reply. Two periods are at work: the totals follow the year asked for, while the top expenses
 * follow the clock, which the fixture fixes and one test moves.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "support/garden_test.hpp"
#include "support/payloads.hpp"

namespace fennmoor::testing {
namespace {

using ipc::Json;
using namespace std::chrono;
using namespace std::chrono_literals;

// One transaction to store. Date and direction are plain text, so a case can also pass a direction
// such as "OUT" or an empty one.
struct Row {
    std::string date;
    double amount;
    std::string category;
    std::string direction;
};

class YtdOverviewTest : public GardenTest {
protected:
    // With the clock fixed in the middle of June 2025, the list of this month's expenses does not
    // depend on the day the tests run.
    void SetUp() override {
        GardenTest::SetUp();
        fix_now(sys_days{2025y / 6 / 15});
    }
    void add(const std::vector<Row>& rows) {
        Json items = Json::array();
        for (const auto& r : rows) {
            items.push_back(financial_transaction_payload({{"date", r.date},
                                                           {"amount", r.amount},
                                                           {"category", r.category},
                                                           {"payment_method", ""},
                                                           {"direction", r.direction}}));
        }
        ok("bulk_insert_financial_transactions", args({{"items", items}}));
    }
    Json overview(std::int64_t year) { return ok("get_ytd_overview", args({{"year", year}})); }
    // Puts the months in a fixed order, so the tests do not depend on the order the reply has them
    // in. Months compare as numbers, which places 4 before 12, and the reply itself is untouched
    // as the list is taken by value.
    static Json sorted_months(Json months) {
        std::sort(months.begin(), months.end(), [](const Json& a, const Json& b) {
            return std::tie(a["month"], a["category"]) < std::tie(b["month"], b["category"]);
        });
        return months;
    }
};

// Comparing the dumped text also fixes the order of the keys and that a zero total is written as
// 0.0.
TEST_F(YtdOverviewTest, AnEmptyYearGivesZerosAndEmptyLists) {
    EXPECT_EQ(ipc::dump_json(overview(2025)),
              R"({"year":2025,"total_in":0.0,"total_out":0.0,"by_month_category":[],"category_totals":[],)"
              R"("top_expenses_this_month":[]})");
}

// Amounts are sums of binary fractions, so every total below is exact.
TEST_F(YtdOverviewTest, SumsTheYearByDirectionMonthAndCategory) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        double total_in;
        double total_out;
        Json months;  // [month, category, total], in month then category order
        std::vector<std::pair<std::string, double>> categories;  // in the reply's order
    };
    // In the year-end case the amounts are powers of two, so a wrong total tells which rows were
    // counted: 2 + 8 = 10 goes out, and 1 or 16 would mean that a day beside the year slipped in.
    // Among equal totals "Fuel" comes before "equipment", as capitals are the smaller bytes.
    const std::vector<Case> cases = {
        {"only money in",
         {{"2025-02-01", 100.5, "income", "in"}, {"2025-03-01", 20.25, "other", "in"}},
         120.75,
         0,
         Json::array(),
         {}},
        {"one category twice in a month and once in another",
         {{"2025-04-01", 10.5, "food", "out"}, {"2025-04-30", 4.25, "food", "out"}, {"2025-05-01", 1, "food", "out"}},
         0,
         15.75,
         {{4, "food", 14.75}, {5, "food", 1.0}},
         {{"food", 15.75}}},
        {"equal totals in byte order of the category",
         {{"2025-01-05", 120, "food", "out"},
          {"2025-02-05", 300, "utilities", "out"},
          {"2025-03-05", 120, "equipment", "out"},
          {"2025-03-06", 120, "Fuel", "out"}},
         0,
         660,
         {{1, "food", 120.0}, {2, "utilities", 300.0}, {3, "Fuel", 120.0}, {3, "equipment", 120.0}},
         {{"utilities", 300.0}, {"Fuel", 120.0}, {"equipment", 120.0}, {"food", 120.0}}},
        {"the year's first and last day count, the days beside them do not",
         {{"2024-12-31", 1, "food", "out"},
          {"2025-01-01", 2, "food", "out"},
          {"2025-12-31", 4, "food", "in"},
          {"2025-12-31", 8, "food", "out"},
          {"2026-01-01", 16, "food", "out"}},
         4,
         10,
         {{1, "food", 2.0}, {12, "food", 8.0}},
         {{"food", 10.0}}},
        {"only the exact directions count; income spent is spending",
         {{"2025-07-01", 1, "food", "OUT"},
          {"2025-07-01", 2, "food", "in "},
          {"2025-07-01", 4, "income", "out"},
          {"2025-07-01", 8, "food", ""}},
         0,
         4,
         {{7, "income", 4.0}},
         {{"income", 4.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and one year, so rows left from the case before would add
        // to the next totals.
        exec_sql("DELETE FROM financial_transactions");
        add(c.rows);
        const auto got = overview(2025);
        EXPECT_EQ(got["year"], 2025);
        EXPECT_EQ(got["total_in"], c.total_in);
        EXPECT_EQ(got["total_out"], c.total_out);
        Json months = Json::array();
        for (const auto& m : c.months) {
            months.push_back({{"year", 2025}, {"month", m[0]}, {"category", m[1]}, {"total", m[2]}});
        }
        EXPECT_EQ(sorted_months(got["by_month_category"]), months);
        Json categories = Json::array();
        // The reply gives each category as an array of name and total, not as an object. Unlike
        // the months, this list is compared unsorted, because its order is part of the result:
        // largest total first.
        for (const auto& [category, total] : c.categories) categories.push_back(Json::array({category, total}));
        EXPECT_EQ(got["category_totals"], categories);
    }
}

TEST_F(YtdOverviewTest, AnyYearIsAskedAsTextBounds) {
    add({{"0999-03-01", 1, "food", "out"}});
    // No command stores a five-digit year; another tool might.
    exec_sql(
        "INSERT INTO financial_transactions (date, amount, category, direction) VALUES ('12025-03-01', 2, 'food', "
        "'in')");
    EXPECT_EQ(overview(999)["total_out"], 0.0);  // "999-01-01" sorts after "0999-..."
    // A minus sign sorts before every digit, so the bounds for -5 lie below "0999-03-01" as text.
    EXPECT_EQ(overview(-5)["total_out"], 0.0);
    EXPECT_EQ(overview(12025)["total_in"], 2.0);
}

// June 2025 has seven outgoing amounts: 70, 60, 50, 30, 20, 10 and 5, of which the last two drop
// out. The 999 is money in, and both 500s lie one day outside the month.
TEST_F(YtdOverviewTest, TopExpensesAreTheFiveLargestOutgoingOfTheCurrentUtcMonthWhateverTheYear) {
    add({{"2025-06-01", 5, "a", "out"},
         {"2025-06-02", 70, "b", "out"},
         {"2025-06-03", 30, "c", "out"},
         {"2025-06-30", 60, "d", "out"},
         {"2025-06-10", 10, "e", "out"},
         {"2025-06-11", 50, "f", "out"},
         {"2025-06-12", 20, "g", "out"},
         {"2025-06-13", 999, "income", "in"},
         {"2025-05-31", 500, "h", "out"},
         {"2025-07-01", 500, "i", "out"},
         {"2023-06-15", 40, "j", "out"}});
    auto top = overview(2023)["top_expenses_this_month"];
    std::vector<std::string> categories;
    for (const auto& t : top) categories.push_back(t["category"].get<std::string>());
    EXPECT_EQ(categories, (std::vector<std::string>{"b", "d", "f", "c", "g"}));
    // The id is 2 because "b" is the second row stored.
    EXPECT_EQ(ipc::dump_json(top[0]), R"({"id":2,"date":"2025-06-02","category":"b","description":"","amount":70.0})");
    // The total does follow the year asked for: only the 40 of June 2023 counts, an amount the
    // list above leaves out.
    EXPECT_EQ(overview(2023)["total_out"], 40.0);
}

TEST_F(YtdOverviewTest, TheCurrentMonthRunsFromItsFirstToItsLastUtcDay) {
    add({{"2024-02-29", 1, "leap", "out"},
         {"2025-01-31", 2, "jan-last", "out"},
         {"2025-02-01", 3, "feb-first", "out"},
         {"2025-12-31", 4, "dec-last", "out"},
         {"2026-01-01", 5, "next-jan", "out"}});
    struct Case {
        sys_days today;
        milliseconds time;
        std::vector<std::string> listed;
    };
    // The cases take the first and last day of months, up to the last millisecond of January 31,
    // and a leap day. March has no expense, so its list is empty rather than filled from other
    // months.
    const Case cases[] = {
        {sys_days{2025y / 1 / 31}, 23h + 59min + 59s + 999ms, {"jan-last"}},
        {sys_days{2025y / 2 / 1}, 0ms, {"feb-first"}},
        {sys_days{2025y / 12 / 1}, 0ms, {"dec-last"}},
        {sys_days{2025y / 12 / 31}, 23h, {"dec-last"}},
        {sys_days{2026y / 1 / 1}, 0ms, {"next-jan"}},
        {sys_days{2024y / 2 / 29}, 0ms, {"leap"}},
        {sys_days{2025y / 3 / 10}, 0ms, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ipc::dump_json(c.listed));
        // Only the clock changes between the cases. The rows stay, and the year asked for is 2025
        // even when the current month is in 2024 or 2026.
        fix_now(c.today, c.time);
        const auto top = overview(2025)["top_expenses_this_month"];
        std::vector<std::string> listed;
        for (const auto& t : top) listed.push_back(t["category"].get<std::string>());
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(YtdOverviewTest, AStoredDateThatIsNoCalendarDateFailsTheOverviewRatherThanLosingItsMonth) {
    add({{"2025-10-01", 1, "food", "out"}});
    // As text, "2025-10-7" lies between the first and last day of 2025, so the row is selected.
    // SQLite cannot read it as a date, though, and strftime gives NULL where a year is expected.
    exec_sql("INSERT INTO financial_transactions (date, amount, category) VALUES ('2025-10-7', 2, 'food')");
    // The message quotes the SQL expression of the column, so rewording that expression in the
    // query changes the text expected here.
    EXPECT_EQ(fail("get_ytd_overview", R"({"year":2025})"),
              "database error: Invalid column type Null at index: 0, name: CAST(strftime('%Y', date) AS INTEGER)");
}

}  // namespace
}  // namespace fennmoor::testing
