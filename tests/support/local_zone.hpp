#pragma once
// Puts the process in one time zone for a test's life, so that file names stamped with the
// local date and time are repeatable.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace fennmoor::testing {

class LocalZone {
public:
    // `tz` in the TZ variable's form: "<-10>10" is ten hours behind UTC, "Europe/Berlin" a named zone.
    explicit LocalZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~LocalZone() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace fennmoor::testing
