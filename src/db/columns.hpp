#pragma once
// Where the fields of a record meet the columns of its table, declared once next to the record.
// A result record names its table; every field is a stored column of that table under the
// field's own name, unless it is listed as joined (an expression over another table of the
// read) or as derived (computed after the read, never selected):
//
//   constexpr db::Columns columns_of(const Planting*) {
//       return {.table = "plantings", .alias = "p",
//               .joins = "JOIN crops c ON c.id = p.crop_id",
//               .joined = {{{"crop_name", "c.name"}}}};
//   }
//
// A payload record names the table it writes, and which timestamps a write sets; its fields
// other than `id` are the columns written, in declaration order:
//
//   constexpr db::Writes writes_of(const BedUpsert*) { return {.table = "beds", .stamps = db::Stamps::Both}; }
//
// The SELECT, INSERT and UPDATE texts follow from these declarations (db/row_sql.hpp).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

namespace fennmoor::db {

struct Joined {
    std::string_view field;
    // "c.name", "b.name AS bed_name", or a computed value in parentheses, "(SELECT COUNT(*) ...)"
    std::string_view expression;
};

struct Columns {
    std::string_view table;
    std::string_view alias{};
    std::string_view joins{};
    std::array<Joined, 4> joined{};
    std::array<std::string_view, 4> derived{};
};

// Timestamps a write sets to the command's `now`: none (the columns' defaults apply), or
// created_at on an insert and updated_at on both.
enum class Stamps { None, Both };

struct Writes {
    std::string_view table;
    Stamps stamps = Stamps::None;
    // Set: the insert updates the row that already has these columns' values ("date, meal_type")
    // instead of failing.
    std::string_view conflict{};
};

// A field kept in its column as text in another form (a JSON value, a tag list). `append`, where
// given, writes the reply's JSON of the value the stored text reads as, as the reply writer
// writes read(stored), without building the value: a list written from its rows uses it.
template <class T>
struct TextCodec {
    T (*read)(std::string_view stored);
    std::string (*write)(const T& value);
    void (*append)(std::string& out, std::string_view stored) = nullptr;
};

template <class Record>
constexpr Columns columns() {
    return columns_of(static_cast<const Record*>(nullptr));
}
template <class Payload>
constexpr Writes writes() {
    return writes_of(static_cast<const Payload*>(nullptr));
}

template <class Record>
concept HasColumns = requires { columns_of(static_cast<const Record*>(nullptr)); };

template <class Record>
constexpr auto field_names() {
    return std::apply([](const auto&... def) { return std::array<std::string_view, sizeof...(def)>{def.name...}; },
                      Record::fields());
}

// The SELECT expression of a joined field; empty for a field that is not joined.
template <class Record>
constexpr std::string_view joined_of(std::string_view field) {
    for (const auto& joined : columns<Record>().joined) {
        if (!joined.field.empty() && joined.field == field) return joined.expression;
    }
    return {};
}

// Whether `name` is one of the columns of a comma-separated list ("date, meal_type").
constexpr bool lists_column(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        auto item = list.substr(0, comma);
        while (item.starts_with(' ')) item.remove_prefix(1);
        while (item.ends_with(' ')) item.remove_suffix(1);
        if (item == name) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

template <class Record>
constexpr bool is_derived(std::string_view field) {
    for (auto derived : columns<Record>().derived) {
        if (!derived.empty() && derived == field) return true;
    }
    return false;
}

// Every field named by the declaration is a field of the record.
template <class Record>
consteval bool names_its_fields() {
    constexpr auto names = field_names<Record>();
    auto known = [&](std::string_view name) {
        if (name.empty()) return true;
        for (auto field : names) {
            if (field == name) return true;
        }
        return false;
    };
    for (const auto& joined : columns<Record>().joined) {
        if (!known(joined.field)) return false;
    }
    for (auto derived : columns<Record>().derived) {
        if (!known(derived)) return false;
    }
    return true;
}

}  // namespace fennmoor::db
