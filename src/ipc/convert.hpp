#pragma once
// Reading JSON values into the kinds of the command interface (results are written by
// ipc/json_text.hpp).
// Reasons read like "invalid type: string \"3\", expected i64" and are wrapped by the dispatcher
// into "invalid args `<key>` for command `<name>`: <reason>".
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <string>

#include "error.hpp"
#include "ipc/json_document.hpp"
#include "ipc/json_fwd.hpp"
#include "ipc/record.hpp"

namespace fennmoor::ipc {

using Reason = std::string;

// Any JSON value, held as the text it is stored as: compact, with the members of every object in
// ascending byte order of their names, so that one value has one text. Read from a payload it is
// refused like a record when an object repeats a name; its reply is that text.
struct SortedJson {
    std::string text;
    bool operator==(const SortedJson&) const = default;
};

// "null", "boolean `true`", "integer `5`" (any number written without fraction or exponent),
// "floating point `2.5`", "string \"x\"", "sequence", "map".
std::string describe(JsonValue value);
Reason invalid_type(JsonValue value, std::string_view wanted);
// A name given twice, among a payload's fields or a command's argument keys: neither value is
// taken, since the page and the core could each read another one.
Reason duplicate_field(std::string_view name);
// The first name that an object of the value, at any depth, gives a second time, in document
// order: a stored JSON value keeps one member per name, so a repeat is refused like a repeated
// field rather than silently losing one of the two.
std::optional<std::string> repeated_name(JsonValue value);

template <class T>
std::string wanted_name() {
    if constexpr (std::is_same_v<T, std::string>)
        return "a string";
    else if constexpr (std::is_same_v<T, bool>)
        return "a boolean";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "i64";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "i32";
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return "u64";
    else if constexpr (std::is_same_v<T, double>)
        return "f64";
    else if constexpr (IsVector<T>::value)
        return "a sequence";
    else if constexpr (IsPair<T>::value)
        return "a tuple of size 2";
    else if constexpr (IsRecord<T>)
        return "struct " + std::string(T::record_name);
    else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, SortedJson>)
        return "any value";
    else
        static_assert(sizeof(T) == 0, "no JSON kind for this type");
}

template <class T>
std::expected<T, Reason> read(JsonValue value);
// Free-form values, read by ipc/convert.cpp: the tree is read only where the JSON library is
// included (ipc/json.hpp), and the headers every command includes stay without it.
template <>
std::expected<Json, Reason> read<Json>(JsonValue value);
template <>
std::expected<SortedJson, Reason> read<SortedJson>(JsonValue value);

template <class Int>
std::expected<Int, Reason> read_integer(JsonValue value) {
    if (value.type() == JsonValue::Type::Integer) {
        const auto v = value.integer();
        if (v < std::numeric_limits<Int>::min() || (v >= 0 && std::uint64_t(v) > std::numeric_limits<Int>::max())) {
            return std::unexpected("invalid value: integer `" + std::to_string(v) + "`, expected " +
                                   wanted_name<Int>());
        }
        return static_cast<Int>(v);
    }
    if (value.type() == JsonValue::Type::Unsigned) {
        const auto v = value.unsigned_integer();
        if (v > std::uint64_t(std::numeric_limits<Int>::max())) {
            return std::unexpected("invalid value: integer `" + std::to_string(v) + "`, expected " +
                                   wanted_name<Int>());
        }
        return static_cast<Int>(v);
    }
    return std::unexpected(invalid_type(value, wanted_name<Int>()));
}

template <class Record, std::size_t... I>
std::expected<Record, Reason> read_record_object(JsonValue value, std::index_sequence<I...>) {
    constexpr auto fields = Record::fields();
    constexpr std::size_t count = sizeof...(I);
    Record record{};
    bool seen[count > 0 ? count : 1] = {};
    std::string scratch;
    for (const auto& [key, member] : value.members()) {
        const std::string_view name = key.text(scratch);
        std::expected<void, Reason> outcome;
        bool matched = false;
        auto try_field = [&](auto index, const auto& def) {
            if (matched || def.name != name) return;
            matched = true;
            if (seen[index]) {
                outcome = std::unexpected(duplicate_field(def.name));
                return;
            }
            seen[index] = true;
            using M = std::remove_cvref_t<decltype(record.*(def.member))>;
            auto v = read<M>(member);
            if (!v)
                outcome = forward_error(v);
            else
                record.*(def.member) = std::move(*v);
        };
        (try_field(std::integral_constant<std::size_t, I>{}, std::get<I>(fields)), ...);
        if (!outcome) return forward_error(outcome);
    }
    std::expected<void, Reason> missing;
    auto check_missing = [&](std::size_t index, const auto& def) {
        using M = std::remove_cvref_t<decltype(record.*(def.member))>;
        if (!missing || seen[index] || IsOptional<M>::value) return;
        missing = std::unexpected("missing field `" + std::string(def.name) + "`");
    };
    (check_missing(I, std::get<I>(fields)), ...);
    if (!missing) return forward_error(missing);
    return record;
}

template <class Record, std::size_t... I>
std::expected<Record, Reason> read_record_array(JsonValue value, std::index_sequence<I...>) {
    constexpr auto fields = Record::fields();
    constexpr std::size_t count = sizeof...(I);
    const std::size_t size = value.size();
    if (size < count) {
        return std::unexpected("invalid length " + std::to_string(size) + ", expected struct " +
                               std::string(Record::record_name) + " with " + std::to_string(count) + " elements");
    }
    Record record{};
    std::expected<void, Reason> outcome;
    auto element = value.elements().begin();
    auto read_field = [&](const auto& def) {
        if (!outcome) return;
        using M = std::remove_cvref_t<decltype(record.*(def.member))>;
        auto v = read<M>(*element);
        ++element;
        if (!v)
            outcome = forward_error(v);
        else
            record.*(def.member) = std::move(*v);
    };
    (read_field(std::get<I>(fields)), ...);
    if (!outcome) return forward_error(outcome);
    if (size > count) {
        return std::unexpected("invalid length " + std::to_string(size) + ", expected fewer elements in array");
    }
    return record;
}

template <class T>
std::expected<T, Reason> read(JsonValue value) {
    if constexpr (IsOptional<T>::value) {
        if (value.is_null()) return T{};
        auto inner = read<typename T::value_type>(value);
        if (!inner) return forward_error(inner);
        return T{std::move(*inner)};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return std::unexpected(invalid_type(value, wanted_name<T>()));
        return value.string();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return std::unexpected(invalid_type(value, wanted_name<T>()));
        return value.boolean();
    } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::int32_t> ||
                         std::is_same_v<T, std::uint64_t>) {
        return read_integer<T>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!value.is_number()) return std::unexpected(invalid_type(value, wanted_name<T>()));
        return value.number();
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) return std::unexpected(invalid_type(value, wanted_name<T>()));
        T out;
        out.reserve(value.size());
        for (const JsonValue element : value.elements()) {
            auto v = read<typename T::value_type>(element);
            if (!v) return forward_error(v);
            out.push_back(std::move(*v));
        }
        return out;
    } else if constexpr (IsPair<T>::value) {
        if (!value.is_array()) return std::unexpected(invalid_type(value, wanted_name<T>()));
        const std::size_t size = value.size();
        if (size < 2) {
            return std::unexpected("invalid length " + std::to_string(size) + ", expected " + wanted_name<T>());
        }
        auto element = value.elements().begin();
        auto first = read<typename T::first_type>(*element);
        if (!first) return forward_error(first);
        auto second = read<typename T::second_type>(*++element);
        if (!second) return forward_error(second);
        if (size > 2) {
            return std::unexpected("invalid length " + std::to_string(size) + ", expected fewer elements in array");
        }
        return T{std::move(*first), std::move(*second)};
    } else if constexpr (IsRecord<T>) {
        constexpr std::size_t count = std::tuple_size_v<decltype(T::fields())>;
        if (value.is_object()) return read_record_object<T>(value, std::make_index_sequence<count>{});
        if (value.is_array()) return read_record_array<T>(value, std::make_index_sequence<count>{});
        return std::unexpected(invalid_type(value, wanted_name<T>()));
    } else {
        static_assert(sizeof(T) == 0, "no JSON kind for this type");
    }
}

}  // namespace fennmoor::ipc
