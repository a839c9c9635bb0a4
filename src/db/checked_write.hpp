#pragma once
// A write that a check after it may refuse: the check reads what the write made (a summary that
// the written row enters) and refuses it when a reply would then hold a number that is not
// finite, for that reply would fail until the row was changed again.
#include <utility>

#include "db/handle.hpp"

namespace fennmoor::db {

// Runs `write()` (a Result) and then `check(written value)` (a Result<void>) in one transaction,
// which commits only when both succeed: a refused write stores nothing.
template <class Write, class Check>
auto write_checked(const Connection& conn, Write write, Check check) -> decltype(write()) {
    auto tx = Transaction::begin(conn);
    if (!tx) return std::unexpected(std::move(tx.error()));
    auto written = write();
    if (!written) return written;
    if (auto checked = check(*written); !checked) return std::unexpected(std::move(checked.error()));
    if (auto committed = tx->commit(); !committed) return std::unexpected(std::move(committed.error()));
    return written;
}

}  // namespace fennmoor::db
