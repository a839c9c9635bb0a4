#pragma once
// Reading a result row into a record: each field that is not derived from the column of its
// position in the table's SELECT (db/row_sql.hpp), as its field's type, or through the field's
// text codec. A column that does not hold its type fails with the statement's "Invalid column
// type ..." error. Builds with FENNMOOR_CHECK_COLUMN_NAMES (the test builds) also compare each
// column's origin with the field it fills, so a SELECT whose columns are out of order fails.
#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

#include "db/columns.hpp"
#include "db/statement.hpp"
#include "ipc/json_text.hpp"
#include "ipc/record.hpp"

namespace fennmoor::db {

template <class Record>
inline constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(Record::fields())>;

namespace detail {

template <class M, class... Codecs>
const TextCodec<M>& codec_for(const Codecs&... codecs) {
    const TextCodec<M>* found = nullptr;
    auto pick = [&](const auto& codec) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(codec)>, TextCodec<M>>) found = &codec;
    };
    (pick(codecs), ...);
    return *found;
}

template <class M, class... Codecs>
inline constexpr bool kHasCodec = (std::is_same_v<Codecs, TextCodec<M>> || ...);

// The table column a field's SELECT expression reads: "c.name" and "b.name AS bed_name" read
// name, a stored field its own name; a subquery "(SELECT count(*) ...)" reads no column (empty).
constexpr std::string_view origin_of(std::string_view expression) {
    if (expression.starts_with('(')) return {};
    if (const auto as = expression.find(' '); as != std::string_view::npos) expression = expression.substr(0, as);
    if (const auto dot = expression.rfind('.'); dot != std::string_view::npos) expression = expression.substr(dot + 1);
    return expression;
}

}  // namespace detail

// Builds with FENNMOOR_CHECK_COLUMN_NAMES: fails unless each column reads the field it fills.
// Once per prepared statement, until it passes: its columns are the same for every row and run.
template <class Record>
Result<void> check_column_origins([[maybe_unused]] const Statement& stmt) {
#ifdef FENNMOOR_CHECK_COLUMN_NAMES
    if constexpr (HasColumns<Record>) {
        if (stmt.columns_checked()) return {};
        Result<void> outcome;
        int column = 0;
        auto check_one = [&](const auto& def) {
            if (!outcome || is_derived<Record>(def.name)) return;
            const auto joined = joined_of<Record>(def.name);
            outcome = stmt.check_origin(column++, joined.empty() ? def.name : detail::origin_of(joined));
        };
        std::apply([&](const auto&... def) { (check_one(def), ...); }, Record::fields());
        if (outcome) stmt.mark_columns_checked();
        return outcome;
    }
#endif
    return {};
}

// Which fields, by position, are derived: decided once, not per row.
template <class Record>
inline constexpr auto kDerivedFields = [] {
    constexpr auto names = field_names<Record>();
    std::array<bool, names.size()> out{};
    if constexpr (HasColumns<Record>) {
        for (std::size_t i = 0; i < names.size(); ++i) out[i] = is_derived<Record>(names[i]);
    }
    return out;
}();

// Calls visit(index, def) for each field, the index a compile-time constant.
template <class Record, class Visit>
void for_each_field(Visit&& visit) {
    // A constant, so that no field list is built at run time.
    static constexpr auto fields = Record::fields();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit(std::integral_constant<std::size_t, I>{}, std::get<I>(fields)), ...);
    }
    (std::make_index_sequence<kFieldCount<Record>>{});
}

template <class Record, class... Codecs>
Result<void> read_record(const Statement& stmt, Record& record, const Codecs&... codecs) {
    if (auto checked = check_column_origins<Record>(stmt); !checked) return checked;
    Result<void> outcome;
    int column = 0;
    auto read_one = [&](auto index, const auto& def) {
        if (!outcome) return;
        if constexpr (kDerivedFields<Record>[index]) return;
        auto& target = record.*(def.member);
        using M = std::remove_cvref_t<decltype(target)>;
        if constexpr (detail::kHasCodec<M, Codecs...>) {
            auto stored = stmt.get_text_view(column);
            if (!stored)
                outcome = forward_error(stored);
            else
                target = detail::codec_for<M>(codecs...).read(*stored);
        } else {
            // Assigned only on failure: a Result holding an error is no trivial copy.
            if (auto read = stmt.get_into(column, target); !read) outcome = std::move(read);
        }
        ++column;
    };
    for_each_field<Record>(read_one);
    return outcome;
}

namespace detail {

// A stored number that is not finite (written by another program, or by arithmetic in a
// statement) fails the list as its reply would: the page wants a number there.
template <class M>
Result<void> append_column_json(const Statement& stmt, int column, std::string_view field, std::string& out) {
    if constexpr (ipc::IsOptional<M>::value) {
        if (stmt.is_null(column)) {
            out += "null";
            return {};
        }
        return append_column_json<typename M::value_type>(stmt, column, field, out);
    } else if constexpr (std::is_same_v<M, std::string>) {
        auto text = stmt.get_text_view(column);
        if (!text) return forward_error(text);
        ipc::append_json_string(out, *text);
        return {};
    } else {
        auto value = stmt.get<M>(column);
        if (!value) return forward_error(value);
        if (const auto where = ipc::append_json(out, *value)) {
            return std::unexpected(ipc::non_finite_reply(where.in_field(field)));
        }
        return {};
    }
}

}  // namespace detail

// Writes the current row as the JSON object of the record read from it: each stored field
// straight from its column (a field kept through a text codec by the codec's `append`), each
// derived field from `derived`, where the caller has put the values it derived from this row.
// The record's stored fields are not read.
template <class Record, class... Codecs>
Result<void> append_row_json(const Statement& stmt, const Record& derived, std::string& out, const Codecs&... codecs) {
    if (auto checked = check_column_origins<Record>(stmt); !checked) return checked;
    const auto& prefixes = ipc::field_prefixes<Record>();
    Result<void> outcome;
    int column = 0;
    auto write_one = [&](auto index, const auto& def) {
        if (!outcome) return;
        out += prefixes[index];
        using Member = std::remove_cvref_t<decltype(derived.*(def.member))>;
        if constexpr (kDerivedFields<Record>[index]) {
            if (const auto where = ipc::append_json(out, derived.*(def.member))) {
                outcome = std::unexpected(ipc::non_finite_reply(where.in_field(def.name)));
            }
        } else if constexpr (detail::kHasCodec<Member, Codecs...>) {
            auto stored = stmt.get_text_view(column++);
            if (!stored)
                outcome = forward_error(stored);
            else
                detail::codec_for<Member>(codecs...).append(out, *stored);
        } else {
            if (auto written = detail::append_column_json<Member>(stmt, column++, def.name, out); !written) {
                outcome = std::move(written);
            }
        }
    };
    for_each_field<Record>(write_one);
    out += '}';
    return outcome;
}

// The position of a stored field's column in the record's SELECT (db/row_sql.hpp), for reading
// one column of a row without the whole record.
template <class Record>
consteval int column_of(std::string_view field) {
    int column = 0;
    for (auto name : field_names<Record>()) {
        if (name == field) return column;
        if (!is_derived<Record>(name)) ++column;
    }
    throw "the record has no such field";
}

// A table's rule for reading its record from a row: the stored fields from their columns, a field
// of a type a codec is given for through that codec; then the derived fields by
// `derive(row, record)`, which reads only the columns it needs (db::column_of). The one rule reads
// a row as a value (`rule(row)`, as the query functions map rows), into a record reused from row
// to row (`read`), and as its reply's JSON object (`append_json`, which writes the stored fields
// straight from the row, with no copy into a record first).
struct NoDerived {
    Result<void> operator()(const Statement&, const auto&) const { return {}; }
};

template <class Of, class Derive = NoDerived, class... Codecs>
struct RowRule {
    using Record = Of;
    Derive derive{};
    std::tuple<const Codecs*...> codecs{};

    Result<void> read(const Statement& row, Record& record) const {
        auto stored = std::apply([&](const auto*... codec) { return read_record(row, record, *codec...); }, codecs);
        if (!stored) return stored;
        return derive(row, record);
    }
    Result<Record> operator()(const Statement& row) const {
        Record record{};
        if (auto read_in = read(row, record); !read_in) return forward_error(read_in);
        return record;
    }
    // `scratch` holds the derived fields on their way into the text; its stored fields are not read.
    Result<void> append_json(const Statement& row, Record& scratch, std::string& out) const {
        if (auto derived = derive(row, scratch); !derived) return derived;
        return std::apply([&](const auto*... codec) { return append_row_json(row, scratch, out, *codec...); }, codecs);
    }
};

// The rule of a record whose fields are all read as their types.
template <class Record>
inline constexpr RowRule<Record> row_of{};

template <class Record, class Derive>
RowRule<Record, Derive> derived_by(Derive derive) {
    return {std::move(derive), {}};
}

template <class Record, class... Codecs>
constexpr RowRule<Record, NoDerived, Codecs...> with_codecs(const Codecs&... codecs) {
    return {{}, {&codecs...}};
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
            if (!value)
                outcome = forward_error(value);
            else
                std::get<index>(values) = std::move(*value);
        };
        (read_one(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::index_sequence_for<T...>{});
    if (!outcome) return forward_error(outcome);
    return values;
}

}  // namespace fennmoor::db
