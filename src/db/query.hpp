#pragma once
// The statement work of the commands, in few forms. Writes: `execute` a statement, `upsert_row`
// a payload, `insert_stored` a result record. Reads: `query` maps every row to a value (or only
// visits each), `query_optional` and `query_one` read at most and exactly one row, and
// `query_json` writes a table's rows straight into a reply. A table's row is read by its rule
// (db::RowRule, db/row.hpp). Arguments bind to ?1, ?2, ... in order.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "db/handle.hpp"
#include "db/row.hpp"
#include "db/row_sql.hpp"
#include "ipc/json_text.hpp"

namespace fennmoor::db {

template <class... Args>
Result<Statement> prepare_bound(const Connection& conn, std::string_view sql, const Args&... args) {
    auto stmt = conn.prepare(sql);
    if (!stmt) return stmt;
    if (auto bound = stmt->bind_all(args...); !bound) return forward_error(bound);
    return stmt;
}

template <class... Args>
Result<void> execute(const Connection& conn, std::string_view sql, const Args&... args) {
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return forward_error(stmt);
    return stmt->run();
}

template <class Map>
using MappedType = typename std::invoke_result_t<Map&, const Statement&>::value_type;

// Every row of `sql` through `map` (a row to a Result): the values in order, or, where `map`
// gives nothing (a Result<void>), just its visit of each row, so that a read that folds its rows
// into a summary, or keeps only a few, builds no list of them. The first error stops the read.
template <class Map, class... Args>
auto query(const Connection& conn, std::string_view sql, Map map, const Args&... args)
    -> Result<std::conditional_t<std::is_void_v<MappedType<Map>>, void, std::vector<MappedType<Map>>>> {
    using T = MappedType<Map>;
    if constexpr (std::is_void_v<T>) {
        auto stmt = prepare_bound(conn, sql, args...);
        if (!stmt) return forward_error(stmt);
        for (;;) {
            auto more = stmt->step();
            if (!more) return forward_error(more);
            if (!*more) return {};
            if (auto visited = map(*stmt); !visited) return visited;
        }
    } else {
        std::vector<T> rows;
        auto read = query(
            conn, sql,
            [&](const Statement& row) -> Result<void> {
                auto value = map(row);
                if (!value) return forward_error(value);
                rows.push_back(std::move(*value));
                return {};
            },
            args...);
        if (!read) return forward_error(read);
        return rows;
    }
}

// The first row of `sql` through `map`; none without a row.
template <class Map, class... Args>
Result<std::optional<MappedType<Map>>> query_optional(const Connection& conn, std::string_view sql, Map map,
                                                      const Args&... args) {
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return forward_error(stmt);
    auto found = stmt->step();
    if (!found) return forward_error(found);
    if (!*found) return std::nullopt;
    auto row = map(*stmt);
    if (!row) return forward_error(row);
    return std::optional(std::move(*row));
}

// The same; no row is the error "Query returned no rows".
template <class Map, class... Args>
Result<MappedType<Map>> query_one(const Connection& conn, std::string_view sql, Map map, const Args&... args) {
    auto row = query_optional(conn, sql, std::move(map), args...);
    if (!row) return forward_error(row);
    if (!*row) return std::unexpected(no_rows_error());
    return std::move(**row);
}

// Steps `sql` and writes every row by `rule` straight into the reply's JSON array, through one
// record reused from row to row for the derived fields: a long list costs no list of records and
// no allocation per row. The text is reserved at the size of the previous answer.
template <class Rule, class... Args>
Result<ipc::Encoded<std::vector<typename Rule::Record>>> query_json(const Connection& conn, std::string_view sql,
                                                                    const Rule& rule, const Args&... args) {
    static std::atomic<std::size_t> last_size{0};
    ipc::Encoded<std::vector<typename Rule::Record>> out;
    out.json.reserve(last_size.load(std::memory_order_relaxed));
    out.json += '[';
    typename Rule::Record scratch{};
    bool first = true;
    auto written = query(
        conn, sql,
        [&](const Statement& row) {
            if (!std::exchange(first, false)) out.json += ',';
            return rule.append_json(row, scratch, out.json);
        },
        args...);
    if (!written) return forward_error(written);
    out.json += ']';
    last_size.store(out.json.size(), std::memory_order_relaxed);
    return out;
}

// The write of a payload (db::writes): with its key, its UPDATE (whether a row changed is not
// looked at); without, its INSERT. `now` fills the timestamps the table's writes set; a field of
// a type that a codec is given for is written as its text. Gives the row id of the row written
// (for an insert on conflict, the last inserted row id as SQLite reports it).
template <class Payload, class... Codecs>
Result<std::int64_t> upsert_row(const Connection& conn, const Payload& payload, std::string_view now,
                                const Codecs&... codecs) {
    std::optional<std::int64_t> key;
    const std::string* sql = &insert_sql<Payload>();
    if constexpr (kKeyOf<Payload> < kFieldCount<Payload>) {
        key = payload.*(std::get<kKeyOf<Payload>>(Payload::fields()).member);
        if (key) sql = &update_sql<Payload>();
    }
    auto stmt = conn.prepare(*sql);
    if (!stmt) return forward_error(stmt);
    Result<void> bound;
    int index = 0;
    // A text is bound where it is: the payload outlives the statement's step.
    for_each_field<Payload>([&](auto at, const auto& def) {
        if constexpr (at != kKeyOf<Payload>) {
            const auto& value = payload.*(def.member);
            using M = std::remove_cvref_t<decltype(value)>;
            if (!bound) return;
            if constexpr (detail::kHasCodec<M, Codecs...>)
                bound = stmt->bind(++index, detail::codec_for<M>(codecs...).write(value));
            else if constexpr (std::is_same_v<M, std::string>)
                bound = stmt->bind_borrowed(++index, value);
            else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
                bound = value ? stmt->bind_borrowed(++index, *value) : stmt->bind(++index, std::nullopt);
            } else
                bound = stmt->bind(++index, value);
        }
    });
    if (bound && writes<Payload>().stamps == Stamps::Both) bound = stmt->bind_borrowed(++index, now);
    if (bound && key) bound = stmt->bind(++index, *key);
    if (!bound) return forward_error(bound);
    if (auto written = stmt->run(); !written) return forward_error(written);
    return key ? *key : conn.last_insert_rowid();
}

// Every upsert's write-then-read-back: upsert_row (through the rule's codecs), then the row
// written read back by `rule`. No row (an update of an id that names none) fails with `missing`
// where one is given, else with the no-row error.
template <class Payload, class Rule = std::remove_cvref_t<decltype(row_of<typename Payload::stored_as>)>>
Result<typename Payload::stored_as> upsert_read_back(const Connection& conn, const Payload& payload,
                                                     std::string_view now,
                                                     const Rule& rule = row_of<typename Payload::stored_as>,
                                                     std::string_view missing = {}) {
    using Record = typename Payload::stored_as;
    auto id =
        std::apply([&](const auto*... codecs) { return upsert_row(conn, payload, now, *codecs...); }, rule.codecs);
    if (!id) return forward_error(id);
    auto found = query_optional(conn, select_by_id_sql<Record>(), rule, *id);
    if (!found) return forward_error(found);
    if (!*found) return std::unexpected(missing.empty() ? no_rows_error() : AppError::other(std::string(missing)));
    return std::move(**found);
}

// Deletes the row with this id from the record's table; an id that names none is no error.
template <class Record>
Result<void> delete_by_id(const Connection& conn, std::int64_t id) {
    return execute(conn, delete_by_id_sql<Record>(), id);
}
template <class Record>
Result<void> delete_by_id(Db& db, std::int64_t id) {
    return db.with_conn([&](Connection& conn) { return delete_by_id<Record>(conn, id); });
}

// Inserts a result record's own columns (db::insert_stored_sql); gives the new row's id.
template <class Record>
Result<std::int64_t> insert_stored(const Connection& conn, const Record& record) {
    auto stmt = conn.prepare(insert_stored_sql<Record>());
    if (!stmt) return forward_error(stmt);
    Result<void> bound;
    int index = 0;
    for_each_field<Record>([&](auto at, const auto& def) {
        if constexpr (is_inserted_stored<Record>(field_names<Record>()[at])) {
            if (bound) bound = stmt->bind(++index, record.*(def.member));
        }
    });
    if (!bound) return forward_error(bound);
    if (auto written = stmt->run(); !written) return forward_error(written);
    return conn.last_insert_rowid();
}

}  // namespace fennmoor::db
