/*
 * Supplies the current time and turns instants into text, with one mutex-guarded override for the
 * whole process. The current-time and today helpers go through now(), so a fixed instant or
 * shifted day reaches them all. The formatters use only the instant they are given.
 */
#include "clock.hpp"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace fennmoor::clock {
namespace {

struct Override {
    std::optional<TimePoint> fixed;
    std::chrono::system_clock::duration shift{0};
};

std::mutex override_mutex;
Override current_override;

}  // namespace

TimePoint now() {
    std::lock_guard lock(override_mutex);
    if (current_override.fixed) return *current_override.fixed;
    return std::chrono::system_clock::now() + current_override.shift;
}

void set_fixed_now(std::optional<TimePoint> instant) {
    std::lock_guard lock(override_mutex);
    // Replaces the whole override, so nullopt also drops a shift left by set_fixed_today.
    current_override = Override{instant, {}};
}

void set_fixed_today(std::chrono::year_month_day day) {
    using namespace std::chrono;
    const auto real = system_clock::now();
    const auto real_day = floor<days>(real);
    std::lock_guard lock(override_mutex);
    // Whole days only, so the time of day stays real: on 10 March at 15:30 UTC, asking for 1 March
    // shifts by -9 days.
    current_override = Override{std::nullopt, sys_days(day) - real_day};
}

std::string format_rfc3339(TimePoint instant, int digits, bool trim_zeros) {
    using namespace std::chrono;
    const auto ns = floor<nanoseconds>(instant);
    // Rounding down keeps the time of day from going negative before 1970.
    const auto day = floor<days>(ns);
    const year_month_day ymd(day);
    const hh_mm_ss tod(ns - day);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%09lld", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), long(tod.hours().count()), long(tod.minutes().count()),
                  long(tod.seconds().count()), static_cast<long long>(tod.subseconds().count()));
    // Digits are cut, not rounded: .9996 with 3 digits gives .999.
    std::string out(buf, 20 + digits);  // "YYYY-MM-DDTHH:MM:SS." and the kept digits
    if (trim_zeros) {
        while (out.back() == '0') out.pop_back();
    }
    if (out.back() == '.') out.pop_back();
    return out + "Z";
}

std::string format_iso_millis(TimePoint instant) { return format_rfc3339(instant, 3); }

std::string now_iso() { return format_iso_millis(now()); }

std::string today_iso() { return now_iso().substr(0, 10); }

std::chrono::sys_days utc_today() { return std::chrono::floor<std::chrono::days>(now()); }

std::string format_local(TimePoint instant, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char buf[64];
    // strftime returns 0 when the text and its terminator exceed the buffer, which gives an empty
    // string.
    const std::size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}

}  // namespace fennmoor::clock
