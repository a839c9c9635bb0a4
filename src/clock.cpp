#include "clock.hpp"

#include <cstdio>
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
    current_override = Override{instant, {}};
}

void set_fixed_today(std::chrono::year_month_day day) {
    using namespace std::chrono;
    const auto real = system_clock::now();
    const auto real_day = floor<days>(real);
    std::lock_guard lock(override_mutex);
    current_override = Override{std::nullopt, sys_days(day) - real_day};
}

std::string format_iso_millis(TimePoint instant) {
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(instant);
    const auto day = floor<days>(ms);
    const year_month_day ymd(day);
    const hh_mm_ss tod(ms - day);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), long(tod.hours().count()),
                  long(tod.minutes().count()), long(tod.seconds().count()),
                  long(tod.subseconds().count()));
    return buf;
}

std::string now_iso() { return format_iso_millis(now()); }

std::string today_iso() { return now_iso().substr(0, 10); }

}  // namespace fennmoor::clock
