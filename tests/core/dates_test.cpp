#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "dates.hpp"

namespace fennmoor {
namespace {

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
    const Case cases[] = {
        {"2024-01-15", 365, "2025-01-14"},  // the leap day counts
        {"2024-01-31", 30, "2024-03-01"},
        {"2026-03-02", 0, "2026-03-02"},
        {"2025-01-01", -1, "2024-12-31"},
        {"9999-12-31", 0, "9999-12-31"},
        {"9999-12-31", 1, std::nullopt},
        {"0001-01-01", -1, std::nullopt},
        {"0001-01-01", 3652058, "9999-12-31"},
        {"2024-06-01", kMax, std::nullopt},
        {"2024-06-01", kMin, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shifted(c.from, c.days), c.expected) << c.from << " + " << c.days;
    }
}

}  // namespace
}  // namespace fennmoor
