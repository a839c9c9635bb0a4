#pragma once
// The one strict date reader of the core: "YYYY-MM-DD" naming a real calendar day, nothing more.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace fennmoor::dates {

std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text);
std::string format_iso_date(std::chrono::year_month_day day);

}  // namespace fennmoor::dates
