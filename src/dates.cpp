/*
 * Reads and writes ten-character ISO dates and does the calendar arithmetic built on them. Parsing
 * goes through one strict reader, which the optional-returning form wraps by dropping the reason.
 * Day, week and month functions check their range before converting or adding, and answer with an
 * empty optional when it is exceeded. The functions share no state beyond two constant day limits.
 */
#include "dates.hpp"

#include <cstdio>

namespace fennmoor::dates {
namespace {

// Signs and spaces are refused too. The callers pass two or four characters, so the value stays at
// 9999 or below and cannot overflow.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

constexpr std::chrono::sys_days kFirstDay{std::chrono::year(1) / std::chrono::January / 1};
constexpr std::chrono::sys_days kLastDay{std::chrono::year(9999) / std::chrono::December / 31};

// Monday of ISO week 1: the Monday on or before 4 January, which always lies in week 1. Only for
// years whose neighbours the calendar types hold.
std::chrono::sys_days first_iso_monday(int iso_year) {
    const std::chrono::sys_days jan4{std::chrono::year(iso_year) / std::chrono::January / 4};
    // Subtracting weekdays gives 0 to 6 days, never a negative number. 4 January 2026 is a Sunday,
    // 6 days after Monday, so week 1 starts on 29 December 2025.
    return jan4 - (std::chrono::weekday(jan4) - std::chrono::Monday);
}

}  // namespace

std::expected<std::chrono::year_month_day, std::string_view> read_iso_date(std::string_view text) {
    constexpr std::string_view kNotTheForm = "expected YYYY-MM-DD";
    // The length is tested first, so the two index reads and the fixed `substr` positions below
    // stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::unexpected(kNotTheForm);
    const auto y = digits(text.substr(0, 4));
    const auto m = digits(text.substr(5, 2));
    const auto d = digits(text.substr(8, 2));
    if (!y || !m || !d) return std::unexpected(kNotTheForm);
    const std::chrono::year_month_day day{std::chrono::year(*y), std::chrono::month(unsigned(*m)),
                                          std::chrono::day(unsigned(*d))};
    // Digits alone let through month 13 or 30 February; `ok()` refuses them, leap years included.
    if (!day.ok()) return std::unexpected("no such calendar day");
    return day;
}

std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text) {
    auto day = read_iso_date(text);
    if (!day) return std::nullopt;
    return *day;
}

std::string format_iso_date(std::chrono::year_month_day day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return buf;
}

std::optional<std::chrono::year_month_day> add_days(std::chrono::year_month_day day, std::int64_t days) {
    const std::chrono::sys_days from{day};
    // Compared before adding, so a count near the 64-bit limit is refused instead of wrapping.
    if (days > (kLastDay - from).count() || days < (kFirstDay - from).count()) return std::nullopt;
    return std::chrono::year_month_day{from + std::chrono::days{days}};
}

std::optional<std::chrono::year_month_day> iso_week_monday(std::int64_t iso_year, std::int64_t week) {
    // Checked before the year becomes an int: a year near the 64-bit limits names no week.
    if (iso_year < 1 || iso_year > 9999) return std::nullopt;
    const int y = static_cast<int>(iso_year);
    const auto first = first_iso_monday(y);
    // The distance between two successive first Mondays is a whole number of weeks, 52 or 53. For
    // 2026 it runs from 29 December 2025 to 4 January 2027, 371 days, so week 53 exists.
    const auto weeks = (first_iso_monday(y + 1) - first).count() / 7;
    if (week < 1 || week > weeks) return std::nullopt;
    return add_days(std::chrono::year_month_day{first}, (week - 1) * 7);
}

std::optional<std::array<std::chrono::sys_days, 13>> month_starts(std::int64_t year) {
    // Year 0 is accepted because "0000" reads as a year, although `add_days` starts at year 1.
    if (year < 0 || year > 9999) return std::nullopt;
    const std::chrono::year y(static_cast<int>(year));
    std::array<std::chrono::sys_days, 13> starts;
    for (unsigned m = 1; m <= 12; ++m) starts[m - 1] = std::chrono::sys_days{y / std::chrono::month(m) / 1};
    starts[12] = std::chrono::sys_days{(y + std::chrono::years(1)) / std::chrono::January / 1};
    return starts;
}

}  // namespace fennmoor::dates
