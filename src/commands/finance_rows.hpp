#pragma once
// The write-then-read-back of one record of the finance command set: the payload's INSERT or
// UPDATE with one `now`, then its row read by id as the list reads it (`fill`, the table's
// row-mapping function). An id that names no row changes nothing and fails with the no-row error.
#include <string>

#include "clock.hpp"
#include "commands/checked_write.hpp"
#include "db/query.hpp"

namespace fennmoor::commands::finance {

template <class Record, class Payload, class Fill = decltype(db::fill_record)>
Result<Record> read_back_impl(const db::Connection& conn, const Payload& payload, Fill fill) {
    static const std::string read_back = db::select_sql<Record>() + " WHERE id = ?1";
    auto id = db::upsert_row(conn, payload, clock::now_iso());
    if (!id) return std::unexpected(std::move(id.error()));
    return db::query_one(
        conn, read_back,
        [&](const db::Statement& row) -> Result<Record> {
            Record record{};
            if (auto read = fill(row, record); !read) return std::unexpected(std::move(read.error()));
            return record;
        },
        *id);
}

template <class Record, class Payload, class Fill = decltype(db::fill_record)>
Result<Record> upsert_and_read_back(db::Db& db, const Payload& payload, Fill fill = db::fill_record) {
    return db.with_conn([&](db::Connection& conn) { return read_back_impl<Record>(conn, payload, fill); });
}

// The same, refused by `check(connection, record)` after it (commands/checked_write.hpp).
template <class Record, class Payload, class Fill, class Check>
Result<Record> upsert_checked(db::Db& db, const Payload& payload, Fill fill, Check check) {
    return db.with_conn([&](db::Connection& conn) {
        return write_checked(
            conn, [&] { return read_back_impl<Record>(conn, payload, fill); },
            [&](const Record& record) { return check(conn, record); });
    });
}

}  // namespace fennmoor::commands::finance
