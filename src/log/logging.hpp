#pragma once
// Structured logging: one line per event to standard output and to a daily UTC file in the logs
// folder. Lines read "<UTC time, microseconds>Z <LEVEL> <message> name=value ...".
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"

namespace fennmoor::logging {

enum class Level { Trace, Debug, Info, Warn, Error, Off };

struct Field {
    std::string name;
    std::string value;
    bool quoted;  // text values are quoted with escapes; display values (paths) are written bare
};
inline Field text(std::string name, std::string value) { return {std::move(name), std::move(value), true}; }
inline Field display(std::string name, std::string value) { return {std::move(name), std::move(value), false}; }

// The level filter: comma-separated directives, a bare level for everything or "target=level"
// for targets that begin with that text; the longest matching target wins.
class Filter {
public:
    static std::optional<Filter> parse(std::string_view text);
    // info for everything, warn for the window shell's own events.
    static Filter fallback();
    bool enabled(std::string_view target, Level level) const;
    // The most detailed level that any directive lets through.
    Level most_detailed() const;

private:
    struct Directive {
        std::string target;  // empty: every target
        Level level;
    };
    std::vector<Directive> directives_;
};

// The target of the core's own events, and the prefix of the window shell's.
inline constexpr std::string_view kCoreTarget = "fennmoor";
inline constexpr std::string_view kShellTarget = "shell";

// Installs the process's one logging destination writing into `dir`. Reads FENNMOOR_LOG and
// NO_COLOR. A second call leaves the first destination in force. Fails only when the log file
// cannot be opened; the error carries the details.
Result<void> init_tracing(const std::filesystem::path& dir);

void emit(std::string_view target, Level level, std::string_view message, std::initializer_list<Field> fields = {});
inline void info(std::string_view message, std::initializer_list<Field> fields = {}) {
    emit(kCoreTarget, Level::Info, message, fields);
}

// Builds one line without colour, as both outputs write it (exposed for tests).
std::string format_line(std::chrono::system_clock::time_point time, Level level, std::string_view message,
                        std::initializer_list<Field> fields);

// Drops the installed destination (tests only: every test process may set logging up afresh).
void reset_for_tests();

}  // namespace fennmoor::logging
