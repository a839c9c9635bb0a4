#pragma once
// The JSON kind of a C++ type of the command interface, as a value that can be walked at run
// time: the command table keeps one per argument key and per reply, built from the command
// function's own types, and the page's typed catalogue is written from them. A reply already
// written as text (Encoded<T>) has the kind of the T it stands for.
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ipc/json_text.hpp"
#include "ipc/record.hpp"

namespace fennmoor::ipc {

struct Kind;

struct FieldKind {
    std::string_view name;
    const Kind* kind;
};

struct Kind {
    enum class Tag { Nothing, Text, Boolean, Integer, Count, Number, Any, Optional, List, Pair, Record };
    Tag tag;
    std::vector<const Kind*> parts = {};  // optional and list: the element; pair: both elements
    std::string_view record_name = {};    // record: its name and its fields in declaration order
    std::vector<FieldKind> fields = {};
};

template <class T>
const Kind& kind_of();

namespace detail {

template <class T>
Kind describe_kind() {
    using Tag = Kind::Tag;
    if constexpr (std::is_void_v<T>)
        return {Tag::Nothing};
    else if constexpr (std::is_same_v<T, std::string>)
        return {Tag::Text};
    else if constexpr (std::is_same_v<T, bool>)
        return {Tag::Boolean};
    else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::int32_t>)
        return {Tag::Integer};
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return {Tag::Count};
    else if constexpr (std::is_same_v<T, double>)
        return {Tag::Number};
    else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, SortedJson>)
        return {Tag::Any};
    else if constexpr (IsEncoded<T>::value)
        return describe_kind<typename T::value_type>();
    else if constexpr (IsOptional<T>::value)
        return {Tag::Optional, {&kind_of<typename T::value_type>()}};
    else if constexpr (IsVector<T>::value)
        return {Tag::List, {&kind_of<typename T::value_type>()}};
    else if constexpr (IsPair<T>::value) {
        return {Tag::Pair, {&kind_of<typename T::first_type>(), &kind_of<typename T::second_type>()}};
    } else if constexpr (IsRecord<T>) {
        Kind kind{Tag::Record, {}, T::record_name};
        std::apply(
            [&](const auto&... def) {
                (kind.fields.push_back(
                     {def.name, &kind_of<std::remove_cvref_t<decltype(std::declval<T&>().*(def.member))>>()}),
                 ...);
            },
            T::fields());
        return kind;
    } else {
        static_assert(sizeof(T) == 0, "no JSON kind for this type");
    }
}

}  // namespace detail

// One description per type, made on first use and kept for the life of the process.
template <class T>
const Kind& kind_of() {
    static const Kind kind = detail::describe_kind<T>();
    return kind;
}

}  // namespace fennmoor::ipc
