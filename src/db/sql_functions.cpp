/*
 * Registers a scalar function on one connection; SQLite then calls it back for each evaluation,
 * and results and errors go through the context, not a return value.
 */
#include "db/sql_functions.hpp"

#include <string>
#include <string_view>

#include "text/unicode.hpp"

namespace fennmoor::db {
namespace {

void casefold(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    // NULL was answered above, so a null pointer here means the conversion to text ran out of
    // memory.
    if (!bytes) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // The length is asked for after the text: a number is converted to text first, and the length
    // must be that of the converted form.
    const std::string_view text(bytes, static_cast<std::size_t>(sqlite3_value_bytes(args[0])));
    const std::string folded = text::fold_case(text);
    // `folded` dies on return, so SQLite must take its own copy.
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

Result<void> register_sql_functions(const Connection& conn) {
    const int rc =
        sqlite3_create_function_v2(conn.raw(), "casefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, &casefold, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return std::unexpected(sqlite_error(conn.raw(), rc));
    return {};
}

}  // namespace fennmoor::db
