#pragma once
// A write that a check after it may refuse: the check reads what the write made (a summary that
// the written row enters) and refuses it when a reply would then hold a number that is not
// finite, for that reply would fail until the row was changed again.
#include <type_traits>
#include <utility>

#include "db/handle.hpp"
#include "db/query.hpp"
#include "ipc/json_text.hpp"

namespace fennmoor::db {

// Runs `write()` (a Result) and then `check(written value)`, or `check()` for a Result<void>
// (a Result<void> either way), in one transaction, which commits only when both succeed: a
// refused write stores nothing.
template <class Write, class Check>
auto write_checked(const Connection& conn, Write write, Check check) -> decltype(write()) {
    auto tx = Transaction::begin(conn);
    if (!tx) return forward_error(tx);
    auto written = write();
    if (!written) return written;
    Result<void> checked;
    if constexpr (std::is_void_v<typename decltype(written)::value_type>)
        checked = check();
    else
        checked = check(*written);
    if (!checked) return forward_error(checked);
    if (auto committed = tx->commit(); !committed) return forward_error(committed);
    return written;
}

// The check of a write that changed the row `id` by arithmetic in a statement: refused when the
// row, as its list reads it, would hold a number that is not finite. No such row, or one that
// does not read: nothing to refuse, the list says so itself.
template <class Record>
Result<void> check_row(const Connection& conn, std::int64_t id) {
    const auto found = query_optional(conn, select_by_id_sql<Record>(), row_of<Record>, id);
    if (!found || !*found) return {};
    return ipc::check_finite(**found);
}

}  // namespace fennmoor::db
