#pragma once
// AppError: the one error of every fallible operation of the core. It reaches the page as its
// display message, a bare JSON string; nothing is thrown across the command interface.
#include <expected>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace fennmoor {

class AppError {
public:
    enum class Kind { Database, Migration, Io, AppDataDirMissing, Other };

    static AppError database(std::string sqlite_message) { return {Kind::Database, std::move(sqlite_message)}; }
    static AppError migration(std::string runner_message) { return {Kind::Migration, std::move(runner_message)}; }
    static AppError io(std::string system_message) { return {Kind::Io, std::move(system_message)}; }
    // A file error as the system words it: "<message> (os error <n>)".
    static AppError io(const std::error_code& ec);
    // The same for a system call's error number (errno, read before anything else can change it).
    static AppError os(int error);
    static AppError app_data_dir_missing() { return {Kind::AppDataDirMissing, {}}; }
    static AppError other(std::string message) { return {Kind::Other, std::move(message)}; }

    Kind kind() const { return kind_; }
    // The wrapped error's own text (SQLite's message, the runner's text, ...), without prefix.
    const std::string& detail() const { return detail_; }
    // The display form that the page receives.
    std::string message() const;

private:
    AppError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}
    Kind kind_;
    std::string detail_;
};

template <class T>
using Result = std::expected<T, AppError>;

// The error of a failed std::expected as the caller's own failure: `if (!r) return forward_error(r);`
// The error is moved out, for the failed value is given up (copied from a const one).
template <class Failed>
auto forward_error(Failed&& failed) {
    return std::unexpected(std::move(failed.error()));
}

// What an error text quotes of a value from outside (a typed date, a path, a command name): the
// whole value up to 200 characters, else its first 200 and "…", so that a reply and the page's
// error line stay short whatever was sent. Cut between characters, never inside one.
std::string shown_value(std::string_view value);

// The system's text for a file error, "<strerror> (os error <n>)", as users meet it in "io error: ...".
std::string os_error_text(const std::error_code& ec);

}  // namespace fennmoor
