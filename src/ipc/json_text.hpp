#pragma once
// Writes a result straight into its reply text from the record's field list, without building a
// JSON tree first: list commands answer thousands of records, and the tree's allocations were
// most of their cost.
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "ipc/convert.hpp"

namespace fennmoor::ipc {

// A JSON string; bytes that are not valid UTF-8 are written as U+FFFD.
void append_json_string(std::string& out, std::string_view text);
// The shortest text that reads back as the same value, exponents as "1e-7" and "1e21"; a whole
// number keeps ".0" ("2.0"); not finite: null.
void append_json_number(std::string& out, double value);
// A free-form value, members in their stored order, numbers as append_json_number writes them.
void append_json_value(std::string& out, const Json& value);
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

template <class T>
void append_json(std::string& out, const T& value) {
    if constexpr (IsOptional<T>::value) {
        if (value) append_json(out, *value);
        else out += "null";
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            append_json(out, element);
        }
        out += ']';
    } else if constexpr (IsPair<T>::value) {
        out += '[';
        append_json(out, value.first);
        out += ',';
        append_json(out, value.second);
        out += ']';
    } else if constexpr (IsRecord<T>) {
        static constexpr auto fields = T::fields();
        constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;
        const auto& prefixes = field_prefixes<T>();
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((out += prefixes[I], append_json(out, value.*(std::get<I>(fields).member))), ...);
        }(std::make_index_sequence<count>{});
        if constexpr (count == 0) out += '{';
        out += '}';
    } else if constexpr (std::is_same_v<T, std::string>) {
        append_json_string(out, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, double>) {
        append_json_number(out, value);
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        append_json_unsigned(out, value);
    } else if constexpr (std::is_integral_v<T>) {
        append_json_integer(out, static_cast<std::int64_t>(value));
    } else {
        static_assert(std::is_same_v<T, Json>, "no JSON writer for this type");
        append_json_value(out, value);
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

}  // namespace fennmoor::ipc
