/*
 * Passes GLib's structured log messages to GLib's default writer until the routed flag is set,
 * then to the program's logging with a target built from the message's domain.
 */
#include "shell/glib_log.hpp"

#include <glib.h>

#include <atomic>
#include <string>

#include "log/logging.hpp"

namespace fennmoor::shell {
namespace {

std::atomic<bool> routed{false};

logging::Level level_of(GLogLevelFlags flags) {
    // Tested from the most severe down, so a message with several level bits gets the highest.
    if (flags & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) return logging::Level::Error;
    if (flags & G_LOG_LEVEL_WARNING) return logging::Level::Warn;
    if (flags & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO)) return logging::Level::Info;
    return logging::Level::Debug;
}

GLogWriterOutput write(GLogLevelFlags flags, const GLogField* fields, gsize count, gpointer) {
    // The acquire pairs with the release in route_glib_logs: a thread that sees true also sees
    // what was written before that call.
    if (!routed.load(std::memory_order_acquire)) return g_log_writer_default(flags, fields, count, nullptr);
    std::string_view message;
    std::string target(logging::kShellTarget);
    for (gsize i = 0; i < count; ++i) {
        const std::string_view key = fields[i].key;
        // A length of -1 marks NUL-terminated text; other fields may hold binary data, which must
        // not be read as a string.
        if (fields[i].length >= 0 || !fields[i].value) continue;  // only text fields carry these
        const std::string_view value = static_cast<const char*>(fields[i].value);
        if (key == "MESSAGE")
            message = value;
        else if (key == "GLIB_DOMAIN")
            target += "::" + std::string(value);
    }
    if (target == logging::kShellTarget) target += "::glib";
    logging::emit(target, level_of(flags), message);
    return G_LOG_WRITER_HANDLED;
}

}  // namespace

void install_glib_log_writer() { g_log_set_writer_func(write, nullptr, nullptr); }

void route_glib_logs() { routed.store(true, std::memory_order_release); }

}  // namespace fennmoor::shell
