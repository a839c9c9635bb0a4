/*
 * Runs SQLite statements through their cycle of prepare or lease, bind, step and read, turning
 * SQLite's result codes into errors. Getters read the row that the last successful step stopped
 * at, so they belong between a step that returned true and the next one. A failed call takes its
 * message from the connection at once, before another call on it can replace the text.
 */
#include "db/statement.hpp"

namespace fennmoor::db {
namespace {

const char* type_name(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "Integer";
        case SQLITE_FLOAT: return "Real";
        case SQLITE_TEXT: return "Text";
        case SQLITE_BLOB: return "Blob";
        default: return "Null";
    }
}

}  // namespace

AppError sqlite_error(sqlite3* conn, int code) {
    return AppError::database(conn ? sqlite3_errmsg(conn) : sqlite3_errstr(code));
}

AppError no_rows_error() { return AppError::database("Query returned no rows"); }

Result<Statement> Statement::prepare(sqlite3* conn, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    // The length is passed, so `sql` needs no terminating zero. With no tail pointer, anything
    // after the first statement is ignored without an error.
    const int rc = sqlite3_prepare_v2(conn, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::unexpected(sqlite_error(conn, rc));
    }
    return Statement(conn, stmt);
}

Statement::~Statement() {
    // A moved-from statement holds null, so the lease or the handle is given up just once, by the
    // last owner.
    if (!stmt_) return;
    if (!in_use_) {
        sqlite3_finalize(stmt_);
        return;
    }
    // A reset keeps the bindings, so they are cleared separately: the next lease would otherwise
    // inherit old values, or pointers from bind_borrowed to text that is gone. The flag is lowered
    // last, once the statement is ready for reuse.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *in_use_ = false;
}

Result<void> Statement::check_bind(int code) {
    if (code != SQLITE_OK) return std::unexpected(sqlite_error(conn_, code));
    return {};
}

Result<void> Statement::bind(int index, std::int64_t value) {
    return check_bind(sqlite3_bind_int64(stmt_, index, value));
}

Result<void> Statement::bind(int index, double value) { return check_bind(sqlite3_bind_double(stmt_, index, value)); }

Result<void> Statement::bind(int index, std::string_view value) {
    // SQLite copies the text during the call, so the caller's buffer may go right after it. A view
    // with a null data pointer binds NULL, not empty text.
    return check_bind(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Result<void> Statement::bind_borrowed(int index, std::string_view value) {
    return check_bind(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8));
}

Result<void> Statement::bind(int index, std::nullopt_t) { return check_bind(sqlite3_bind_null(stmt_, index)); }

Result<bool> Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return std::unexpected(sqlite_error(conn_, rc));
}

Result<void> Statement::run() {
    for (;;) {
        auto more = step();
        if (!more) return forward_error(more);
        if (!*more) return {};
    }
}

AppError Statement::invalid_type(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return AppError::database(std::string("Invalid column type ") + type_name(sqlite3_column_type(stmt_, column)) +
                              " at index: " + std::to_string(column) + ", name: " + (name ? name : ""));
}

Result<void> Statement::check_origin(int column, std::string_view expected) const {
    const char* origin = sqlite3_column_origin_name(stmt_, column);
    // The origin is the table column's own name, whatever alias the query gives it, and null for
    // an expression. With `SELECT name AS n`, expecting "name" passes and "n" fails; `count(*)`
    // passes only when `expected` is empty.
    if (origin ? expected == origin : expected.empty()) return {};
    return std::unexpected(AppError::database("column " + std::to_string(column) + " reads " +
                                              (origin ? origin : "an expression") + ", expected " +
                                              (expected.empty() ? "an expression" : std::string(expected))));
}

AppError Statement::out_of_range(int column, std::int64_t value) const {
    return AppError::database("Integer " + std::to_string(value) + " out of range at index " + std::to_string(column));
}

Result<std::int64_t> Statement::get_int(int column) const {
    sqlite3_value* value = column_value(column);
    // The stored type must match, since SQLite would otherwise convert silently: the text '12'
    // would read as 12 and NULL as 0.
    if (sqlite3_value_type(value) != SQLITE_INTEGER) return std::unexpected(invalid_type(column));
    return sqlite3_value_int64(value);
}

Result<double> Statement::get_double(int column) const {
    sqlite3_value* value = column_value(column);
    const int type = sqlite3_value_type(value);
    // Integers are accepted too, as a whole number may be stored as one; text that looks like a
    // number is still refused.
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::unexpected(invalid_type(column));
    return sqlite3_value_double(value);
}

Result<bool> Statement::get_bool(int column) const {
    auto value = get_int(column);
    if (!value) return forward_error(value);
    return *value != 0;
}

Result<std::string> Statement::get_text(int column) const {
    auto text = get_text_view(column);
    if (!text) return forward_error(text);
    return std::string(*text);
}

Result<std::string_view> Statement::get_text_view(int column) const {
    sqlite3_value* value = column_value(column);
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::unexpected(invalid_type(column));
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // The length comes from SQLite and not from a terminator, so text with a zero byte inside is
    // kept whole.
    return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

}  // namespace fennmoor::db
