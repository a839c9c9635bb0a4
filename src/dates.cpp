#include "dates.hpp"

#include <cstdio>

namespace fennmoor::dates {
namespace {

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

}  // namespace

std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = digits(text.substr(0, 4));
    const auto m = digits(text.substr(5, 2));
    const auto d = digits(text.substr(8, 2));
    if (!y || !m || !d) return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(*y), std::chrono::month(unsigned(*m)),
                                          std::chrono::day(unsigned(*d))};
    if (!day.ok()) return std::nullopt;
    return day;
}

std::string format_iso_date(std::chrono::year_month_day day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()),
                  unsigned(day.day()));
    return buf;
}

std::optional<std::chrono::year_month_day> add_days(std::chrono::year_month_day day, std::int64_t days) {
    const std::chrono::sys_days from{day};
    // Compared before adding, so a count near the 64-bit limit is refused instead of wrapping.
    if (days > (kLastDay - from).count() || days < (kFirstDay - from).count()) return std::nullopt;
    return std::chrono::year_month_day{from + std::chrono::days{days}};
}

}  // namespace fennmoor::dates
