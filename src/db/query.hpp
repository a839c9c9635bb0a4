#pragma once
// One-call forms of the usual statement work: run a write, write a payload's row, read every
// row (as values or straight into a reply), read at most one row, read exactly one row.
// Arguments bind to ?1, ?2, ... in order; `map` turns the current row into a value and `fill`
// reads it into a record (a table's row-mapping function).
#include <atomic>
#include <optional>
#include <string_view>
#include <type_traits>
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

namespace detail {

// Binds a payload's field that outlives the statement's step: its text is read where it is.
template <class M>
Result<void> bind_field(Statement& stmt, int index, const M& value) {
    if constexpr (std::is_same_v<M, std::string>) return stmt.bind_borrowed(index, value);
    else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        return value ? stmt.bind_borrowed(index, *value) : stmt.bind(index, std::nullopt);
    } else return stmt.bind(index, value);
}

// Binds the payload's written fields to ?1, ?2, ..., through a field's text codec where one is
// given for its type; gives the next free parameter index.
template <class Payload, class... Codecs>
Result<int> bind_written(Statement& stmt, const Payload& payload, const Codecs&... codecs) {
    Result<void> outcome;
    int index = 0;
    auto bind_one = [&](const auto& def) {
        if (!outcome || def.name == "id") return;
        const auto& value = payload.*(def.member);
        using M = std::remove_cvref_t<decltype(value)>;
        if constexpr (kHasCodec<M, Codecs...>) outcome = stmt.bind(++index, codec_for<M>(codecs...).write(value));
        else outcome = bind_field(stmt, ++index, value);
    };
    std::apply([&](const auto&... def) { (bind_one(def), ...); }, Payload::fields());
    if (!outcome) return forward_error(outcome);
    return index + 1;
}

}  // namespace detail

// The write of a payload (db::writes): with an id, its UPDATE (whether a row changed is not looked
// at); without, its INSERT. `now` fills the timestamps the table's writes set. Gives the id of
// the row written (for an insert on conflict, the last inserted row id as SQLite reports it).
template <class Payload, class... Codecs>
Result<std::int64_t> upsert_row(const Connection& conn, const Payload& payload, std::string_view now,
                                const Codecs&... codecs) {
    std::optional<std::int64_t> id;
    if constexpr (requires { payload.id; }) id = payload.id;
    auto stmt = conn.prepare(id ? update_sql<Payload>() : insert_sql<Payload>());
    if (!stmt) return forward_error(stmt);
    auto next = detail::bind_written(*stmt, payload, codecs...);
    if (!next) return forward_error(next);
    if (writes<Payload>().stamps == Stamps::Both) {
        if (auto bound = stmt->bind_borrowed((*next)++, now); !bound) return forward_error(bound);
    }
    if (id) {
        if (auto bound = stmt->bind(*next, *id); !bound) return forward_error(bound);
    }
    if (auto written = stmt->run(); !written) return forward_error(written);
    return id ? *id : conn.last_insert_rowid();
}

// Reads the current row into `record` through a list's rule: a db::derived_by rule reads the
// stored fields and then derives the rest from the row; otherwise `fill` is the table's
// row-mapping function itself, as `fill(row, record)` or as `fill(row)` giving the record.
template <class Record, class Fill>
Result<void> fill_row(const Statement& row, Record& record, Fill& fill) {
    if constexpr (kIsDerivedBy<Fill>) {
        if (auto read = read_record(row, record); !read) return read;
        return fill.derive(row, record);
    } else if constexpr (std::is_invocable_v<Fill&, const Statement&>) {
        auto mapped = fill(row);
        if (!mapped) return forward_error(mapped);
        record = std::move(*mapped);
        return {};
    } else {
        return fill(row, record);
    }
}

// The record with this id, read as its list reads it (`fill`, as query_json takes it); none
// when no row has it.
template <class Record, class Fill = std::remove_cvref_t<decltype(fill_record)>>
Result<std::optional<Record>> find_by_id(const Connection& conn, std::int64_t id, Fill fill = fill_record) {
    auto stmt = prepare_bound(conn, select_by_id_sql<Record>(), id);
    if (!stmt) return forward_error(stmt);
    auto found = stmt->step();
    if (!found) return forward_error(found);
    if (!*found) return std::optional<Record>{};
    Record record{};
    if (auto r = fill_row(*stmt, record, fill); !r) return forward_error(r);
    return std::optional<Record>{std::move(record)};
}

// The same; no row is the error "Query returned no rows".
template <class Record, class Fill = std::remove_cvref_t<decltype(fill_record)>>
Result<Record> read_by_id(const Connection& conn, std::int64_t id, Fill fill = fill_record) {
    auto found = find_by_id<Record>(conn, id, std::move(fill));
    if (!found) return forward_error(found);
    if (!*found) return std::unexpected(no_rows_error());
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

// Every upsert's write-then-read-back: upsert_row (through the payload's text codecs), then the
// written row read back by id as its list reads it (`fill`). No row (an update of an id that
// names none) fails with `missing` where one is given, else with the no-row error.
template <class Payload, class Fill = std::remove_cvref_t<decltype(fill_record)>, class... Codecs>
Result<typename Payload::stored_as> upsert_read_back(const Connection& conn, const Payload& payload,
                                                     std::string_view now, Fill fill = fill_record,
                                                     std::string_view missing = {}, const Codecs&... codecs) {
    using Record = typename Payload::stored_as;
    auto id = upsert_row(conn, payload, now, codecs...);
    if (!id) return forward_error(id);
    auto found = find_by_id<Record>(conn, *id, std::move(fill));
    if (!found) return forward_error(found);
    if (!*found) return std::unexpected(missing.empty() ? no_rows_error() : AppError::other(std::string(missing)));
    return std::move(**found);
}

// Inserts a result record's stored columns (db::insert_stored_sql); gives the new row's id.
template <class Record>
Result<std::int64_t> insert_stored(const Connection& conn, const Record& record) {
    auto stmt = conn.prepare(insert_stored_sql<Record>());
    if (!stmt) return forward_error(stmt);
    Result<void> outcome;
    int index = 0;
    auto bind_one = [&](const auto& def) {
        if (!outcome || !is_inserted_stored<Record>(def.name)) return;
        outcome = stmt->bind(++index, record.*(def.member));
    };
    std::apply([&](const auto&... def) { (bind_one(def), ...); }, Record::fields());
    if (!outcome) return forward_error(outcome);
    if (auto written = stmt->run(); !written) return forward_error(written);
    return conn.last_insert_rowid();
}

// Steps `sql` and writes every row, read with `fill` into one record reused from row to row,
// straight into the reply's JSON array: a long list costs no list of records and no
// allocation per row. With `fill` a db::derived_by rule, only the derived fields go through the
// record and the rest is written from the row; with db::with_codecs, every field is written
// from the row. The text is reserved at the size of the previous answer.
template <class Record, class Fill, class... Args>
Result<ipc::Encoded<std::vector<Record>>> query_json(const Connection& conn, std::string_view sql, Fill fill,
                                                     const Args&... args) {
    static std::atomic<std::size_t> last_size{0};
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return forward_error(stmt);
    ipc::Encoded<std::vector<Record>> out;
    out.json.reserve(last_size.load(std::memory_order_relaxed));
    out.json += '[';
    Record record{};
    for (bool first = true;; first = false) {
        auto more = stmt->step();
        if (!more) return forward_error(more);
        if (!*more) break;
        if (!first) out.json += ',';
        if constexpr (kIsDerivedBy<Fill>) {
            if (auto derived = fill.derive(*stmt, record); !derived) return forward_error(derived);
            if (auto row = append_row_json<Record>(*stmt, record, out.json); !row) return forward_error(row);
        } else if constexpr (kIsWithCodecs<Fill>) {
            auto row = std::apply([&](const auto&... codecs) { return append_row_json<Record>(*stmt, out.json, codecs...); },
                                  fill.codecs);
            if (!row) return forward_error(row);
        } else if constexpr (kWrittenFromColumns<Record> && std::is_same_v<Fill, std::remove_cvref_t<decltype(fill_record)>>) {
            if (auto row = append_row_json<Record>(*stmt, out.json); !row) return forward_error(row);
        } else {
            if (auto row = fill(*stmt, record); !row) return forward_error(row);
            if (const auto where = ipc::append_json(out.json, record)) return std::unexpected(ipc::non_finite_reply(where));
        }
    }
    out.json += ']';
    last_size.store(out.json.size(), std::memory_order_relaxed);
    return out;
}

template <class Map>
using MappedType = typename std::invoke_result_t<Map&, const Statement&>::value_type;

template <class Map, class... Args>
Result<std::vector<MappedType<Map>>> query_rows(const Connection& conn, std::string_view sql, Map map,
                                                const Args&... args) {
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return forward_error(stmt);
    std::vector<MappedType<Map>> rows;
    for (;;) {
        auto more = stmt->step();
        if (!more) return forward_error(more);
        if (!*more) return rows;
        auto row = map(*stmt);
        if (!row) return forward_error(row);
        rows.push_back(std::move(*row));
    }
}

// Steps `sql` and hands each row to `visit(row)` (a Result<void>), stopping at the first error:
// a read that folds its rows into a summary, or keeps only a few, builds no list of them.
template <class Visit, class... Args>
Result<void> for_each_row(const Connection& conn, std::string_view sql, Visit visit, const Args&... args) {
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return forward_error(stmt);
    for (;;) {
        auto more = stmt->step();
        if (!more) return forward_error(more);
        if (!*more) return {};
        if (auto visited = visit(*stmt); !visited) return visited;
    }
}

template <class Map, class... Args>
Result<std::optional<MappedType<Map>>> query_optional(const Connection& conn, std::string_view sql, Map map,
                                                      const Args&... args) {
    auto stmt = prepare_bound(conn, sql, args...);
    if (!stmt) return forward_error(stmt);
    auto found = stmt->step();
    if (!found) return forward_error(found);
    if (!*found) return std::optional<MappedType<Map>>{};
    auto row = map(*stmt);
    if (!row) return forward_error(row);
    return std::optional<MappedType<Map>>{std::move(*row)};
}

// No row is the error "Query returned no rows".
template <class Map, class... Args>
Result<MappedType<Map>> query_one(const Connection& conn, std::string_view sql, Map map, const Args&... args) {
    auto row = query_optional(conn, sql, std::move(map), args...);
    if (!row) return forward_error(row);
    if (!*row) return std::unexpected(no_rows_error());
    return std::move(**row);
}

}  // namespace fennmoor::db
