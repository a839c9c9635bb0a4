#pragma once
// Where the fields of a record meet the columns of its table, declared once next to the record
// (FENNMOOR_TABLE, ipc/record.hpp). A stored record names its table; every field is a stored
// column of that table under the field's own name, unless it is listed as joined (an expression
// over another table of the read) or marked derived in the record (computed after the read,
// never selected). It also says which timestamps its payload's writes set:
//
//   constexpr db::Columns columns_of(const Planting*) {
//       return {.table = "plantings", .alias = "p",
//               .joins = "JOIN crops c ON c.id = p.crop_id",
//               .joined = {{{"crop_name", "c.name"}}},
//               .stamps = db::Stamps::Both};
//   }
//
// The payload's fields other than `id` are the columns it writes, in declaration order. The
// SELECT, INSERT, UPDATE and DELETE texts follow from these declarations (db/row_sql.hpp).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "ipc/record.hpp"

namespace fennmoor::db {

struct Joined {
    std::string_view field;
    // "c.name", "b.name AS bed_name", or a computed value in parentheses, "(SELECT COUNT(*) ...)"
    std::string_view expression;
};

// The most fields one table's declaration lists as joined: a declaration is a constant, so its
// list has a fixed size. Raise it when a table needs more.
inline constexpr std::size_t kMaxJoined = 4;

// A table's joined fields. A longer list is taken and counted rather than refused where it is
// written, so that the one error it causes is columns<Record>()'s, which names the limit.
class JoinedList {
public:
    constexpr JoinedList() = default;
    template <std::size_t N>
    constexpr JoinedList(const Joined (&joined)[N]) : count_(N) {
        for (std::size_t i = 0; i < N && i < kMaxJoined; ++i) joined_[i] = joined[i];
    }
    constexpr std::size_t count() const { return count_; }
    constexpr const Joined* begin() const { return joined_.data(); }
    constexpr const Joined* end() const { return joined_.data() + (count_ < kMaxJoined ? count_ : kMaxJoined); }

private:
    std::array<Joined, kMaxJoined> joined_{};
    std::size_t count_ = 0;
};

// Timestamps a payload's write sets to the command's `now`: none (the columns' defaults apply),
// or created_at on an insert and updated_at on both.
enum class Stamps { None, Both };

struct Columns {
    std::string_view table;
    std::string_view alias{};
    std::string_view joins{};
    JoinedList joined{};
    Stamps stamps = Stamps::None;
    // Set: the payload's insert updates the row that already has these columns' values
    // ("date, meal_type") instead of failing.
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
    constexpr Columns declared = columns_of(static_cast<const Record*>(nullptr));
    static_assert(declared.joined.count() <= kMaxJoined,
                  "a table's declaration lists at most kMaxJoined (4) joined fields: raise kMaxJoined");
    return declared;
}
// The declaration of the table a payload writes.
template <class Payload>
constexpr Columns writes() {
    return columns<typename Payload::stored_as>();
}

template <class Record>
concept HasColumns = requires {
    columns_of(static_cast<const Record*>(nullptr));
};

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
    constexpr auto names = field_names<Record>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == field) return Record::roles[i] == ipc::FieldRole::Derived;
    }
    return false;
}

template <class Record>
constexpr bool has_derived() {
    for (auto role : Record::roles) {
        if (role == ipc::FieldRole::Derived) return true;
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
    return true;
}

}  // namespace fennmoor::db
