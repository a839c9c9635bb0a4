/*
 * Appends formatted lines to one file per UTC day, choosing the file from each message's own time
 * rather than from the moment of writing. open prepares the first file, and sink_it_ calls
 * switch_to whenever the date differs from date_.
 */
#include "log/utc_daily_file_sink.hpp"

#include <cerrno>
#include <cstring>

#include "clock.hpp"

namespace fennmoor::logging {

Result<std::shared_ptr<UtcDailyFileSink>> UtcDailyFileSink::open(std::filesystem::path dir, std::string base) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<UtcDailyFileSink> sink(new UtcDailyFileSink(std::move(dir), std::move(base)));
    std::string error;
    if (!sink->switch_to(clock::today_iso(), &error)) {
        return std::unexpected(AppError::other("initializing rolling file appender failed: " + error));
    }
    return sink;
}

UtcDailyFileSink::~UtcDailyFileSink() {
    if (file_) std::fclose(file_);
}

bool UtcDailyFileSink::switch_to(const std::string& date, std::string* error) {
    std::error_code ec;
    // The error is ignored here because a missing folder makes the fopen below fail.
    std::filesystem::create_directories(dir_, ec);
    const auto path = dir_ / (base_ + "." + date);
    std::FILE* next = std::fopen(path.c_str(), "ab");
    if (!next) {
        if (error)
            *error = std::string(std::strerror(errno)) + " (os error " + std::to_string(errno) + "): " + path.string();
        return false;
    }
    // The old file is closed only once the new one is open; after a failure file_ and date_ still
    // match, and the next line tries again.
    if (file_) std::fclose(file_);
    file_ = next;
    date_ = date;
    return true;
}

void UtcDailyFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    const std::string date = clock::format_iso_millis(msg.time).substr(0, 10);
    if (date != date_ && !switch_to(date, nullptr)) return;  // the line is lost; the program goes on
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

void UtcDailyFileSink::flush_() {
    if (file_) std::fflush(file_);
}

}  // namespace fennmoor::logging
