#pragma once
// The one strict date reader of the core: "YYYY-MM-DD" naming a real calendar day, nothing more.
#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace fennmoor::dates {

std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text);
// The same reading, with why a text is not a date: "expected YYYY-MM-DD" or "no such calendar day".
std::expected<std::chrono::year_month_day, std::string_view> read_iso_date(std::string_view text);
std::string format_iso_date(std::chrono::year_month_day day);

// The day `days` after `day` (before it when negative), or none when the result falls outside the
// years 1 to 9999 that the text form can hold; no count of days can overflow it.
std::optional<std::chrono::year_month_day> add_days(std::chrono::year_month_day day, std::int64_t days);

// The Monday of ISO 8601 week `week` of the ISO week-numbering year `iso_year` (week 1 holds the
// year's first Thursday, so its Monday may lie in the December before); none when the year has no
// such week or the Monday falls outside the years 1 to 9999.
std::optional<std::chrono::year_month_day> iso_week_monday(std::int64_t iso_year, std::int64_t week);

// The first day of each month of `year`, and at [12] the 1 January after it; none for a year that
// no date text names (outside 0 to 9999), so that no stored date can fall into it.
std::optional<std::array<std::chrono::sys_days, 13>> month_starts(std::int64_t year);

}  // namespace fennmoor::dates
