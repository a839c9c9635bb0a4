/*
 * Checks the calendar functions in dates.hpp against tables of worked cases, with out-of-range
 * input expected back as an empty result instead of a wrapped or clamped date. Dates go in and
 * come out as YYYY-MM-DD text where possible, so a failing row can be read directly and the
 * arithmetic tests lean on the parser and formatter too. The limits that recur are the years 1 to
 * 9999 that the text form holds and the two ends of int64, where careless arithmetic would
 * overflow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "dates.hpp"

namespace fennmoor {
namespace {

// Keeps two failures apart: a start date that does not parse gives the text "unreadable", while a
// sum outside the supported years gives nullopt. A typo in a table row therefore cannot pass as an
// expected nullopt.
std::optional<std::string> shifted(const char* from, std::int64_t days) {
    const auto day = dates::parse_iso_date(from);
    if (!day) return "unreadable";
    const auto result = dates::add_days(*day, days);
    if (!result) return std::nullopt;
    return dates::format_iso_date(*result);
}

TEST(DateArithmetic, AddsCalendarDaysWithinTheYearsTheTextFormHolds) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* from;
        std::int64_t days;
        std::optional<std::string> expected;
    };
    // From 0001-01-01 to 9999-12-31 is 3652058 days, so that row crosses the whole range in one
    // step and lands on its last day. The kMax row would overflow int64 if it were simply added to
    // a day count that is already positive.
    const Case cases[] = {
        {"2024-01-15", 365, "2025-01-14"},  // the leap day counts
        {"2024-01-31", 30, "2024-03-01"},      {"2026-03-02", 0, "2026-03-02"},    {"2025-01-01", -1, "2024-12-31"},
        {"9999-12-31", 0, "9999-12-31"},       {"9999-12-31", 1, std::nullopt},    {"0001-01-01", -1, std::nullopt},
        {"0001-01-01", 3652058, "9999-12-31"}, {"2024-06-01", kMax, std::nullopt}, {"2024-06-01", kMin, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shifted(c.from, c.days), c.expected) << c.from << " + " << c.days;
    }
}

TEST(DateReading, SaysWhyATextIsNotADate) {
    struct Case {
        const char* text;
        const char* reason;  // nullptr: a date
    };
    // The reasons separate shape from calendar: 2025-02-29 has the right shape but names no day,
    // while a one-digit month, a trailing space or a sign in place of a digit fails on shape.
    const Case cases[] = {
        {"2024-02-29", nullptr},
        {"2025-02-29", "no such calendar day"},
        {"2025-13-01", "no such calendar day"},
        {"2025-1-01", "expected YYYY-MM-DD"},
        {"2025-01-01 ", "expected YYYY-MM-DD"},
        {"", "expected YYYY-MM-DD"},
        {"+025-01-01", "expected YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        const auto day = dates::read_iso_date(c.text);
        // The "(a date)" text is compared when a bad input was accepted, because error() may only
        // be read from a result that holds no value.
        if (c.reason)
            EXPECT_EQ(day ? std::string_view("(a date)") : day.error(), c.reason) << c.text;
        else
            EXPECT_TRUE(day.has_value()) << c.text;
        // Both readers must agree: parse_iso_date yields a date exactly where read_iso_date gives
        // no reason.
        EXPECT_EQ(dates::parse_iso_date(c.text).has_value(), c.reason == nullptr) << c.text;
    }
}

TEST(IsoWeeks, TheMondayOfAWeekMayLieInTheYearBeforeOrAfterAndNoYearNearTheLimitsHasWeeks) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t year;
        std::int64_t week;
        std::optional<std::string> monday;
    };
    // Week 1 is the week that holds the year's first Thursday. In 2026 that is 1 January, so its
    // Monday is 2025-12-29; week 10 starts 63 days later, on 2026-03-02, and week 53 starts 364
    // days later, on 2026-12-28.
    const Case cases[] = {
        {2026, 1, "2025-12-29"},  // 1 January 2026 is a Thursday
        {2026, 10, "2026-03-02"},
        {2026, 53, "2026-12-28"},  // a Thursday start gives the year 53 weeks
        {2027, 1, "2027-01-04"},   // 1 January 2027 is a Friday: it belongs to 2026's last week
        {2027, 53, std::nullopt},
        {2024, 1, "2024-01-01"},
        {2020, 53, "2020-12-28"},  // a leap year starting on a
                                   // Wednesday also has 53
        {2025, 52, "2025-12-22"},
        {2025, 0, std::nullopt},
        {2025, -1, std::nullopt},
        {2025, kMax, std::nullopt},
        {1, 1, "0001-01-01"},
        {9999, 52, "9999-12-27"},
        {0, 1, std::nullopt},
        {10000, 1, std::nullopt},
        {kMax, 1, std::nullopt},
        {kMin, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto monday = dates::iso_week_monday(c.year, c.week);
        // Both sides are optionals, so a missing week compares as nullopt and the formatter is not
        // called without a date.
        EXPECT_EQ(monday ? std::optional(dates::format_iso_date(*monday)) : std::nullopt, c.monday)
            << c.year << " week " << c.week;
        // Checked apart from the text, so a mistyped expected date in the table cannot hide a day
        // that is not a Monday.
        if (monday) {
            EXPECT_EQ(std::chrono::weekday(std::chrono::sys_days(*monday)), std::chrono::Monday);
        }
    }
}

TEST(MonthStarts, GivesTheFirstOfEveryMonthAndOfTheJanuaryAfterOnlyForYearsADateCanName) {
    using namespace std::chrono;
    // Thirteen starts come back: indexes 0 to 11 are the months and 12 is the following January,
    // so the length of month i is start i+1 minus start i, December included.
    const auto leap = dates::month_starts(2024);
    ASSERT_TRUE(leap.has_value());
    EXPECT_EQ(year_month_day((*leap)[0]), 2024y / January / 1);
    // Index 1 is February, and 29 days shows that the leap year was seen.
    EXPECT_EQ(((*leap)[2] - (*leap)[1]).count(), 29);
    EXPECT_EQ(year_month_day((*leap)[12]), 2025y / January / 1);
    const auto last = dates::month_starts(9999);
    ASSERT_TRUE(last.has_value());
    // Index 12 here is 1 January 10000, a day the text form cannot hold, yet it must be present or
    // December 9999 would have no end.
    EXPECT_EQ(((*last)[12] - (*last)[11]).count(), 31);
    for (std::int64_t year : {std::int64_t{-1}, std::int64_t{10000}, std::numeric_limits<std::int64_t>::max(),
                              std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_FALSE(dates::month_starts(year).has_value()) << year;
    }
}

}  // namespace
}  // namespace fennmoor
