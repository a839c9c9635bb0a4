#pragma once
// The core's clock. Timestamps and "today" are UTC; tests and the test server can fix the
// calendar day (or the whole instant) so that results that depend on today are repeatable.
#include <chrono>
#include <optional>
#include <string>

namespace fennmoor::clock {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint now();
// The current UTC time as RFC 3339 with milliseconds and "Z", the form of the database defaults.
std::string now_iso();
// Today's UTC calendar date as "YYYY-MM-DD", and as a day to count from.
std::string today_iso();
std::chrono::sys_days utc_today();

// Fixes the instant that now() returns; nullopt restores the system clock.
void set_fixed_now(std::optional<TimePoint> instant);
// Keeps time running but shifts it so that today's UTC date is `day` (the test server's --today).
void set_fixed_today(std::chrono::year_month_day day);

std::string format_iso_millis(TimePoint instant);

// The instant in the system's time zone, formatted by strftime's `format` (file names that people
// read by their own calendar and clock: "%Y-%m-%d", "%Y-%m-%d-%H%M").
std::string format_local(TimePoint instant, const char* format);

// RFC 3339 in UTC with `digits` fractional digits (0 to 9), "Z" at the end; with
// `trim_zeros`, trailing zeros of the fraction are dropped (and the dot with them).
std::string format_rfc3339(TimePoint instant, int digits, bool trim_zeros = false);

}  // namespace fennmoor::clock
