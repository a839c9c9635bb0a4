#pragma once
// Reading a result row by position: into a record (field i from column i, each as its field's
// type) or into a tuple of given types. A column that does not hold its type fails with the
// statement's "Invalid column type ..." error.
#include <cstddef>
#include <tuple>
#include <utility>

#include "db/statement.hpp"
#include "ipc/record.hpp"

namespace fennmoor::db {

template <class Record>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(Record::fields())>;

// Fills the fields [First, Last) from the columns of the same positions; the other fields are
// left to the caller (values derived after the read, or columns that need more than a type).
template <class Record, std::size_t First = 0, std::size_t Last = kFieldCount<Record>>
Result<void> read_fields(const Statement& stmt, Record& record) {
    static_assert(First <= Last && Last <= kFieldCount<Record>);
    constexpr auto fields = Record::fields();
    Result<void> outcome;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto read_one = [&](auto index) {
            if (!outcome) return;
            const auto& def = std::get<index>(fields);
            using M = std::remove_cvref_t<decltype(record.*(def.member))>;
            auto value = stmt.get<M>(static_cast<int>(index.value));
            if (!value) outcome = std::unexpected(std::move(value.error()));
            else record.*(def.member) = std::move(*value);
        };
        (read_one(std::integral_constant<std::size_t, First + I>{}), ...);
    }(std::make_index_sequence<Last - First>{});
    return outcome;
}

template <class Record>
Result<Record> read_row(const Statement& stmt) {
    Record record{};
    if (auto r = read_fields(stmt, record); !r) return std::unexpected(std::move(r.error()));
    return record;
}

// Columns 0, 1, ... read as the given types, for rows that are not a record.
template <class... T>
Result<std::tuple<T...>> read_columns(const Statement& stmt) {
    std::tuple<T...> values;
    Result<void> outcome;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto read_one = [&](auto index) {
            if (!outcome) return;
            using V = std::tuple_element_t<index, std::tuple<T...>>;
            auto value = stmt.get<V>(static_cast<int>(index.value));
            if (!value) outcome = std::unexpected(std::move(value.error()));
            else std::get<index>(values) = std::move(*value);
        };
        (read_one(std::integral_constant<std::size_t, I>{}), ...);
    }(std::index_sequence_for<T...>{});
    if (!outcome) return std::unexpected(std::move(outcome.error()));
    return values;
}

}  // namespace fennmoor::db
