/*
 * Turns each event into one text line and sends it to standard output and a daily file, if a
 * per-target level filter lets it through. Until init_tracing has succeeded, emit drops events
 * silently. The logger and its filter sit together in one const Destination, set and cleared under
 * install_mutex, so emit copies the pointer and logs without holding that lock. Message and fields
 * are rendered into the payload before the logger sees them; the formatter adds only time and
 * level.
 */
#include "log/logging.hpp"

#include <spdlog/logger.h>
#include <spdlog/sinks/ansicolor_sink.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "clock.hpp"
#include "log/utc_daily_file_sink.hpp"

namespace fennmoor::logging {
namespace {

// Ignores ASCII case but trims nothing, so " debug" after a comma and a space is no level and
// makes Filter::parse reject the whole text.
std::optional<Level> parse_level(std::string_view word) {
    std::string lower;
    for (char c : word) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "trace") return Level::Trace;
    if (lower == "debug") return Level::Debug;
    if (lower == "info") return Level::Info;
    if (lower == "warn") return Level::Warn;
    if (lower == "error") return Level::Error;
    if (lower == "off") return Level::Off;
    return std::nullopt;
}

spdlog::level::level_enum to_spdlog(Level level) {
    switch (level) {
        case Level::Trace: return spdlog::level::trace;
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
        case Level::Off: return spdlog::level::off;
    }
    return spdlog::level::off;
}

// Labels are padded to five characters so that messages line up; anything above warn reads ERROR.
std::string_view level_label(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace: return "TRACE";
        case spdlog::level::debug: return "DEBUG";
        case spdlog::level::info: return " INFO";
        case spdlog::level::warn: return " WARN";
        default: return "ERROR";
    }
}

void append_quoted(std::string& out, std::string_view value) {
    out += '"';
    // Unsigned, so that the bytes of UTF-8 text compare above 0x20 and pass through unchanged; as
    // negative chars they would be escaped as control characters.
    for (unsigned char c : value) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[12];
                    std::snprintf(buf, sizeof buf, "\\u{%x}", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

std::string render_payload(std::string_view message, std::initializer_list<Field> fields) {
    std::string out(message);
    for (const Field& f : fields) {
        out += ' ';
        out += f.name;
        out += '=';
        if (f.quoted)
            append_quoted(out, f.value);
        else
            out += f.value;
    }
    return out;
}

void append_time(std::string& out, std::chrono::system_clock::time_point time) {
    out += clock::format_rfc3339(time, 6);
}

// The one line format of both outputs; the colour range covers the level.
class LineFormatter final : public spdlog::formatter {
public:
    // The colour offsets count from the start of the line, so they match dest only while it
    // arrives empty. format_line builds the same layout by hand: change both together.
    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        std::string line;
        append_time(line, msg.time);
        line += ' ';
        msg.color_range_start = line.size();
        line += level_label(msg.level);
        msg.color_range_end = line.size();
        line += ' ';
        line.append(msg.payload.data(), msg.payload.size());
        line += '\n';
        dest.append(line.data(), line.data() + line.size());
    }
    // spdlog gives each sink a formatter of its own by cloning; this one has no state to copy.
    std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<LineFormatter>(); }
};

struct Destination {
    std::shared_ptr<spdlog::logger> logger;
    Filter filter;
};

std::mutex install_mutex;
std::shared_ptr<const Destination> installed;  // read under install_mutex

// The returned copy keeps the logger and its file alive for an emit under way, even if
// reset_for_tests drops the installed one meanwhile.
std::shared_ptr<const Destination> current() {
    std::lock_guard lock(install_mutex);
    return installed;
}

}  // namespace

// One bad part rejects the whole text. "warn,db=debug" gives two directives: warn with an empty
// target, then debug for targets beginning with "db".
std::optional<Filter> Filter::parse(std::string_view text) {
    Filter filter;
    if (text.empty()) return std::nullopt;
    std::size_t start = 0;
    // Equality is let in on purpose: after a trailing comma start equals the size, and the empty
    // last part is then rejected as no level.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            auto level = parse_level(part);
            if (!level) return std::nullopt;
            filter.directives_.push_back({"", *level});
        } else {
            const std::string_view target = part.substr(0, eq);
            // Split at the first '=' only, so a second one lands in the level word and fails
            // there.
            auto level = parse_level(part.substr(eq + 1));
            if (target.empty() || !level) return std::nullopt;
            for (char c : target) {
                const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '_' || c == ':' || c == '-' || c == '.';
                if (!ok) return std::nullopt;
            }
            filter.directives_.push_back({std::string(target), *level});
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return filter;
}

Filter Filter::fallback() {
    Filter filter;
    filter.directives_.push_back({"", Level::Info});
    filter.directives_.push_back({std::string(kShellTarget), Level::Warn});
    return filter;
}

// An empty target is a prefix of everything but has length zero, so any longer match beats it.
// With "warn,db=debug", a debug event from "db::pool" passes and one from "http" does not.
bool Filter::enabled(std::string_view target, Level level) const {
    const Directive* best = nullptr;
    for (const Directive& d : directives_) {
        if (!target.starts_with(d.target)) continue;
        // On equal lengths the later directive wins, so a repeated target overrides the earlier
        // one.
        if (!best || d.target.size() >= best->target.size()) best = &d;
    }
    // Without a directive for it an event passes only as an error.
    const Level threshold = best ? best->level : Level::Error;
    return threshold != Level::Off && level != Level::Off && level >= threshold;
}

Level Filter::most_detailed() const {
    // Starts at Error because enabled lets errors through for targets that no directive matches.
    Level most = Level::Error;
    for (const Directive& d : directives_) {
        if (d.level < most) most = d.level;
    }
    return most;
}

std::string format_line(std::chrono::system_clock::time_point time, Level level, std::string_view message,
                        std::initializer_list<Field> fields) {
    std::string line;
    append_time(line, time);
    line += ' ';
    line += level_label(to_spdlog(level));
    line += ' ';
    line += render_payload(message, fields);
    line += '\n';
    return line;
}

// The lock is held throughout, so two concurrent calls cannot both install. A failed open leaves
// nothing installed, and a later call may try again.
Result<void> init_tracing(const std::filesystem::path& dir) {
    std::lock_guard lock(install_mutex);
    if (installed) return {};

    auto file_sink = UtcDailyFileSink::open(dir, "fennmoor.log");
    if (!file_sink) return forward_error(file_sink);

    const char* filter_text = std::getenv("FENNMOOR_LOG");
    // Unset, empty and malformed text all end in the fallback filter, without an error.
    auto filter = filter_text ? Filter::parse(filter_text) : std::nullopt;

    const char* no_color = std::getenv("NO_COLOR");
    // An empty NO_COLOR counts as unset. Otherwise colour is forced on, even when the output is
    // not a terminal.
    const bool colour = !(no_color && *no_color);
    auto stdout_sink = std::make_shared<spdlog::sinks::ansicolor_stdout_sink_mt>(colour ? spdlog::color_mode::always
                                                                                        : spdlog::color_mode::never);

    auto logger = std::make_shared<spdlog::logger>("fennmoor", spdlog::sinks_init_list{stdout_sink, *file_sink});
    logger->set_formatter(std::make_unique<LineFormatter>());
    // The logger passes everything because emit has already filtered by target, which spdlog knows
    // nothing of; a higher level here would silently override the filter.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);

    installed = std::make_shared<Destination>(Destination{std::move(logger), filter ? *filter : Filter::fallback()});
    return {};
}

void emit(std::string_view target, Level level, std::string_view message, std::initializer_list<Field> fields) {
    const auto destination = current();
    // Filtering comes before rendering, so a suppressed event costs no string building here.
    if (!destination || !destination->filter.enabled(target, level)) return;
    const std::string payload = render_payload(message, fields);
    try {
        // The time comes from the core clock, and the file sink picks its day from it. The payload
        // goes in as finished text, not as a format string, so braces in it stay literal.
        destination->logger->log(clock::now(), spdlog::source_loc{}, to_spdlog(level), payload);
    } catch (...) {  // NOLINT(bugprone-empty-catch)
        // A line that cannot be written is lost; the program goes on.
    }
}

void reset_for_tests() {
    std::lock_guard lock(install_mutex);
    installed.reset();
}

}  // namespace fennmoor::logging
