/*
 * Words system errors and AppError values for users. An error code or a bare errno passes through
 * os_error_text into the detail of an Io error, and message() puts the prefix of the error's kind
 * before that detail. shown_value stands apart and shortens quoted input.
 */
#include "error.hpp"

#include <cstring>

#include "text/utf8.hpp"

namespace fennmoor {

std::string os_error_text(const std::error_code& ec) {
    // Values of these two categories are errno numbers on POSIX, so strerror can word them;
    // another category numbers its errors its own way.
    if (ec.category() == std::system_category() || ec.category() == std::generic_category()) {
        return std::string(std::strerror(ec.value())) + " (os error " + std::to_string(ec.value()) + ")";
    }
    return ec.message();
}

std::string shown_value(std::string_view value) {
    constexpr std::size_t kShownCharacters = 200;
    // A character takes at least one byte, so 200 bytes need no counting.
    if (value.size() <= kShownCharacters) return std::string(value);
    std::size_t at = 0;
    for (std::size_t characters = 0; at < value.size(); ++characters) {
        if (characters == kShownCharacters) return std::string(value.substr(0, at)) + "…";
        // A byte sequence that is not UTF-8 counts as the one character that replaces it.
        at += text::utf8_step(value, at).length;
    }
    return std::string(value);
}

AppError AppError::io(const std::error_code& ec) { return io(os_error_text(ec)); }

AppError AppError::os(int error) { return io(std::error_code(error, std::system_category())); }

std::string AppError::message() const {
    switch (kind_) {
        case Kind::Database: return "database error: " + detail_;
        case Kind::Migration: return "migration error: " + detail_;
        case Kind::Io: return "io error: " + detail_;
        case Kind::AppDataDirMissing: return "could not locate app data directory";
        case Kind::Other: return detail_;
    }
    return detail_;
}

}  // namespace fennmoor
