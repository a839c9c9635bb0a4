#pragma once
// One-call forms of the usual statement work: run a write, write an upsert's row, read every row,
// read at most one row, read exactly one row. Arguments bind to ?1, ?2, ... in order; `map` turns the current row into
// a value (a table's row-mapping function).
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "db/handle.hpp"

namespace fennmoor::db {

template <class... Args>
Result<Statement> prepare_bound(const Connection& conn, std::string_view sql, const Args&... args) {
    auto stmt = conn.prepare(sql);
    if (!stmt) return stmt;
    if (auto bound = stmt->bind_all(args...); !bound) return std::unexpected(std::move(bound.error()));
    return stmt;
}

template <class... Args>
Result<void> execute(const Connection& conn, std::string_view sql, const Args&... args) {
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    return stmt->run();
}

// The write of an upsert: with an id, `update_sql` with the values bound to ?1, ?2, ... and the
// id after them (whether a row changed is not looked at); without, `insert_sql` with the values.
// Gives the id of the row written.
template <class... Args>
Result<std::int64_t> upsert_row(const Connection& conn, const std::optional<std::int64_t>& id,
                                std::string_view insert_sql, std::string_view update_sql, const Args&... values) {
    if (id) {
        if (auto updated = execute(conn, update_sql, values..., *id); !updated) {
            return std::unexpected(std::move(updated.error()));
        }
        return *id;
    }
    if (auto inserted = execute(conn, insert_sql, values...); !inserted) {
        return std::unexpected(std::move(inserted.error()));
    }
    return conn.last_insert_rowid();
}

template <class Map>
using MappedType = typename std::invoke_result_t<Map&, const Statement&>::value_type;

template <class Map, class... Args>
Result<std::vector<MappedType<Map>>> query_rows(const Connection& conn, std::string_view sql, Map map,
                                                const Args&... args) {
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    std::vector<MappedType<Map>> rows;
    for (;;) {
        auto more = stmt->step();
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) return rows;
        auto row = map(*stmt);
        if (!row) return std::unexpected(std::move(row.error()));
        rows.push_back(std::move(*row));
    }
}

template <class Map, class... Args>
Result<std::optional<MappedType<Map>>> query_optional(const Connection& conn, std::string_view sql, Map map,
                                                      const Args&... args) {
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    auto found = stmt->step();
    if (!found) return std::unexpected(std::move(found.error()));
    if (!*found) return std::optional<MappedType<Map>>{};
    auto row = map(*stmt);
    if (!row) return std::unexpected(std::move(row.error()));
    return std::optional<MappedType<Map>>{std::move(*row)};
}

// No row is the error "Query returned no rows".
template <class Map, class... Args>
Result<MappedType<Map>> query_one(const Connection& conn, std::string_view sql, Map map, const Args&... args) {
    auto row = query_optional(conn, sql, std::move(map), args...);
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) return std::unexpected(no_rows_error());
    return std::move(**row);
}

}  // namespace fennmoor::db
