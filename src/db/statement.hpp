#pragma once
// A thin RAII layer over the SQLite C API. Statements take numbered parameters only; column reads
// check the stored type and fail with the text users meet: "Invalid column type <type> at index:
// <i>, name: <name>".
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "error.hpp"

namespace fennmoor::db {

// SQLite's own message for the connection's last error, else the description of the code.
AppError sqlite_error(sqlite3* conn, int code);
// The error of a one-row read that found no row.
AppError no_rows_error();

template <class T>
struct IsOptionalValue : std::false_type {};
template <class T>
struct IsOptionalValue<std::optional<T>> : std::true_type {};

class Statement {
public:
    static Result<Statement> prepare(sqlite3* conn, std::string_view sql);
    // A statement kept by a cache: released, it is reset and its bindings cleared instead of
    // finalized, and `in_use` is cleared for its next lease. `columns_checked` is the cache's
    // record of its columns' check (check_origin), kept across leases.
    static Statement lease(sqlite3* conn, sqlite3_stmt* stmt, bool& in_use, bool& columns_checked) {
        return Statement(conn, stmt, &in_use, &columns_checked);
    }
    Statement(Statement&& other) noexcept
        : conn_(other.conn_),
          stmt_(std::exchange(other.stmt_, nullptr)),
          in_use_(other.in_use_),
          own_columns_checked_(other.own_columns_checked_),
          columns_checked_(other.columns_checked_ == &other.own_columns_checked_ ? &own_columns_checked_
                                                                                 : other.columns_checked_) {}
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    // Binds ?1, ?2, ... in order.
    template <class... Args>
    Result<void> bind_all(const Args&... args) {
        int index = 0;
        Result<void> result;
        ((result = result ? bind(++index, args) : result), ...);
        return result;
    }
    Result<void> bind(int index, std::int64_t value);
    Result<void> bind(int index, int value) { return bind(index, std::int64_t{value}); }
    Result<void> bind(int index, double value);
    Result<void> bind(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
    Result<void> bind(int index, std::string_view value);
    Result<void> bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Result<void> bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Result<void> bind(int index, std::nullopt_t);
    // Binds a text that stays where it is until the statement is reset or released: SQLite reads
    // it in place instead of copying it.
    Result<void> bind_borrowed(int index, std::string_view value);
    template <class T>
    Result<void> bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, std::nullopt);
    }

    // true while a row is available.
    Result<bool> step();
    // Steps until done (a write, or a read whose rows do not matter).
    Result<void> run();

    bool is_null(int column) const { return sqlite3_value_type(column_value(column)) == SQLITE_NULL; }

    Result<std::int64_t> get_int(int column) const;
    Result<double> get_double(int column) const;
    Result<bool> get_bool(int column) const;
    Result<std::string> get_text(int column) const;
    // The text in SQLite's own buffer, valid until the next step or reset.
    Result<std::string_view> get_text_view(int column) const;

    // get<T>(i) for the kinds that records hold, optional ones reading NULL as none; a
    // std::string_view is the text in SQLite's buffer (get_text_view).
    template <class T>
    Result<T> get(int column) const {
        if constexpr (std::is_same_v<T, std::int64_t>)
            return get_int(column);
        else if constexpr (std::is_same_v<T, std::string_view>)
            return get_text_view(column);
        else if constexpr (std::is_same_v<T, double>)
            return get_double(column);
        else if constexpr (std::is_same_v<T, bool>)
            return get_bool(column);
        else if constexpr (std::is_same_v<T, std::string>)
            return get_text(column);
        else if constexpr (std::is_same_v<T, std::int32_t>) {
            auto v = get_int(column);
            if (!v) return forward_error(v);
            if (*v < INT32_MIN || *v > INT32_MAX) return std::unexpected(out_of_range(column, *v));
            return static_cast<std::int32_t>(*v);
        } else {
            using Inner = typename T::value_type;  // std::optional<...>
            if (is_null(column)) return T{};
            auto v = get<Inner>(column);
            if (!v) return forward_error(v);
            return T{std::move(*v)};
        }
    }

    // Reads column `column` into `out`, reusing its storage (a text's buffer), as get<T> reads it.
    template <class T>
    Result<void> get_into(int column, T& out) const {
        if constexpr (std::is_same_v<T, std::string>) {
            auto text = get_text_view(column);
            if (!text) return forward_error(text);
            out.assign(*text);
            return {};
        } else if constexpr (IsOptionalValue<T>::value) {
            if (is_null(column)) {
                out.reset();
                return {};
            }
            if (!out) out.emplace();
            return get_into(column, *out);
        } else {
            auto value = get<T>(column);
            if (!value) return forward_error(value);
            out = std::move(*value);
            return {};
        }
    }

    // Fails unless column `column` reads the table column named `expected` (an expression when empty).
    Result<void> check_origin(int column, std::string_view expected) const;
    // Whether the columns passed their check once: a prepared statement's columns are the same at
    // every run, so a kept statement is checked at its first run and not at every lease.
    bool columns_checked() const { return *columns_checked_; }
    void mark_columns_checked() const { *columns_checked_ = true; }

    sqlite3_stmt* raw() const { return stmt_; }

private:
    Statement(sqlite3* conn, sqlite3_stmt* stmt, bool* in_use = nullptr, bool* columns_checked = nullptr)
        : conn_(conn),
          stmt_(stmt),
          in_use_(in_use),
          columns_checked_(columns_checked ? columns_checked : &own_columns_checked_) {}
    // The column's value in the current row, read with the sqlite3_value_* calls: one call into
    // the statement per column instead of one per question asked of it (its type, then its
    // text, then its length), which is most of a long list's reading. SQLite calls the value
    // unprotected, meaning its reads take no lock of SQLite's own: the connection is used under
    // Db's mutex only, and opened without SQLite's.
    sqlite3_value* column_value(int column) const { return sqlite3_column_value(stmt_, column); }
    AppError invalid_type(int column) const;
    AppError out_of_range(int column, std::int64_t value) const;
    Result<void> check_bind(int code);

    sqlite3* conn_;
    sqlite3_stmt* stmt_;
    bool* in_use_;  // set for a cached statement
    mutable bool own_columns_checked_ = false;
    bool* columns_checked_;  // the cache's flag for a cached statement, else own_columns_checked_
};

}  // namespace fennmoor::db
