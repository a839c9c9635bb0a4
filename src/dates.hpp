#pragma once
// The one strict date reader of the core: "YYYY-MM-DD" naming a real calendar day, nothing more.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fennmoor::dates {

std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text);
std::string format_iso_date(std::chrono::year_month_day day);

// The day `days` after `day` (before it when negative), or none when the result falls outside the
// years 1 to 9999 that the text form can hold; no count of days can overflow it.
std::optional<std::chrono::year_month_day> add_days(std::chrono::year_month_day day, std::int64_t days);

}  // namespace fennmoor::dates
