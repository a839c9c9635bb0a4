/*
 * Reads and writes single rows of app_meta, each call one statement with its key bound as a
 * parameter.
 */
#include "db/meta.hpp"

#include "db/query.hpp"

namespace fennmoor::db {

Result<std::optional<std::string>> get_meta(const Connection& conn, std::string_view key) {
    return query_optional(
        conn, "SELECT value FROM app_meta WHERE key = ?1", [](const Statement& row) { return row.get_text(0); }, key);
}

Result<void> set_meta(const Connection& conn, std::string_view key, std::string_view value) {
    // Writing a key again replaces its value in place, while a new key's updated_at is left to the
    // table's definition.
    return execute(conn,
                   "INSERT INTO app_meta (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value, "
                   "updated_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now')",
                   key, value);
}

}  // namespace fennmoor::db
