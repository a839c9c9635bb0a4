#pragma once
// Writes a result straight into its reply text from the record's field list, without building a
// JSON tree first: list commands answer thousands of records, and the tree's allocations were
// most of their cost.
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "error.hpp"
#include "ipc/convert.hpp"

namespace fennmoor::ipc {

// Where a writer below met a number that is not finite (and wrote null, which the page's reply
// check refuses where it wants a number): nowhere, in a number of no field (a list's element, a
// bare result), or in the field named. The innermost field that holds the number names it.
class NonFinite {
public:
    constexpr NonFinite() = default;
    static constexpr NonFinite unnamed() { return NonFinite(std::string_view(kUnnamed)); }
    explicit constexpr operator bool() const { return field_.data() != nullptr; }
    // This, as a field named `name` holds it.
    constexpr NonFinite in_field(std::string_view name) const {
        return field_.data() == kUnnamed ? NonFinite(name) : *this;
    }
    constexpr std::string_view field() const { return field_; }

private:
    static constexpr char kUnnamed[] = "";
    explicit constexpr NonFinite(std::string_view field) : field_(field) {}
    std::string_view field_;
};

// A reply that would hold a number that is not finite: "JSON error: <field> is not a finite
// number", so that the page shows what failed instead of reading the null as zero.
AppError non_finite_reply(NonFinite where);
// A write whose stored values would make a reply hold one: "<field> must be a finite number".
AppError non_finite_write(NonFinite where);
// A write whose stored integers would carry a reply's sum past the 64-bit range, where the reply
// fails rather than wrap: "<field> must be a 64-bit integer".
AppError integer_overflow_write(std::string_view field);

// A JSON string; bytes that are not valid UTF-8 are written as U+FFFD.
void append_json_string(std::string& out, std::string_view text);
// The shortest text that reads back as the same value, exponents as "1e-7" and "1e21"; a whole
// number keeps ".0" ("2.0"), unless its positional form needs more digits than its exponent form
// (2^63 is "9.223372036854776e18"); not finite: null (the record writers below tell where).
void append_json_number(std::string& out, double value);
// A free-form value, members in their stored order, numbers as append_json_number writes them.
void append_json_value(std::string& out, const Json& value);
// A value of a document as dump_json(with_sorted_members(to_json(value))) writes it (ipc/json.hpp),
// without building either tree: a list of stored JSON texts costs one parse for each.
void append_sorted_json(std::string& out, JsonValue value);
void append_json_integer(std::string& out, std::int64_t value);
void append_json_unsigned(std::string& out, std::uint64_t value);

// Each field's `{"name":` or `,"name":`, made once: a record's text is mostly these and short
// values. Field names are C++ identifiers, so they are written without escaping.
template <class T>
const auto& field_prefixes() {
    static const auto prefixes = std::apply(
        [](const auto&... def) {
            char open = '{';
            return std::array<std::string, sizeof...(def)>{
                (std::string(1, std::exchange(open, ',')) + '"' + std::string(def.name) + "\":")...};
        },
        T::fields());
    return prefixes;
}

// Writes `value`; tells where it met a number that is not finite, the first if several.
template <class T>
NonFinite append_json(std::string& out, const T& value) {
    if constexpr (IsOptional<T>::value) {
        if (value) return append_json(out, *value);
        out += "null";
        return {};
    } else if constexpr (IsVector<T>::value) {
        NonFinite found;
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            if (const auto inner = append_json(out, element); inner && !found) found = inner;
        }
        out += ']';
        return found;
    } else if constexpr (IsPair<T>::value) {
        out += '[';
        NonFinite found = append_json(out, value.first);
        out += ',';
        if (const auto inner = append_json(out, value.second); !found) found = inner;
        out += ']';
        return found;
    } else if constexpr (IsRecord<T>) {
        static constexpr auto fields = T::fields();
        constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;
        const auto& prefixes = field_prefixes<T>();
        NonFinite found;
        auto note = [&found](NonFinite inner, std::string_view name) {
            if (inner && !found) found = inner.in_field(name);
        };
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((out += prefixes[I],
              note(append_json(out, value.*(std::get<I>(fields).member)), std::get<I>(fields).name)),
             ...);
        }
        (std::make_index_sequence<count>{});
        if constexpr (count == 0) out += '{';
        out += '}';
        return found;
    } else if constexpr (std::is_same_v<T, std::string>) {
        append_json_string(out, value);
        return {};
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
        return {};
    } else if constexpr (std::is_same_v<T, double>) {
        append_json_number(out, value);
        return std::isfinite(value) ? NonFinite{} : NonFinite::unnamed();
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        append_json_unsigned(out, value);
        return {};
    } else if constexpr (std::is_integral_v<T>) {
        append_json_integer(out, static_cast<std::int64_t>(value));
        return {};
    } else if constexpr (std::is_same_v<T, SortedJson>) {
        out += value.text;
        return {};
    } else {
        // Free-form values come from parsed bodies, which hold finite numbers only.
        static_assert(std::is_same_v<T, Json>, "no JSON writer for this type");
        append_json_value(out, value);
        return {};
    }
}

// A result already written as its reply text; T is the value it stands for (the reply's shape).
template <class T>
struct Encoded {
    using value_type = T;
    std::string json;
};

template <class T>
struct IsEncoded : std::false_type {};
template <class T>
struct IsEncoded<Encoded<T>> : std::true_type {};

template <class T>
std::string to_json_text(const T& value) {
    std::string out;
    append_json(out, value);
    return out;
}

// Where `value` holds a number that is not finite, as its reply would say.
template <class T>
NonFinite non_finite_in(const T& value) {
    std::string scratch;
    return append_json(scratch, value);
}

// Nothing when every number of `value` is finite; else the refusal of the write that would store it.
template <class T>
Result<void> check_finite(const T& value) {
    if (const auto where = non_finite_in(value)) return std::unexpected(non_finite_write(where));
    return {};
}

}  // namespace fennmoor::ipc
