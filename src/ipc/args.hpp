#pragma once
// A command's arguments, declared once as one record whose fields are its argument keys: the
// dispatcher reads each key by name, in declaration order, into the member of that name, and
// the page's catalogue lists the keys in that order. Members are snake_case like every other
// name of the core; a key is its member's name in camelCase (`week_start` travels as
// "weekStart"), so a key cannot be written apart from the member it fills. A field is (type,
// name), checked as ipc/record.hpp says.
//
//   FENNMOOR_ARGS(MealsForWeekArgs,
//       (std::string, week_start),
//       (std::string, week_end));
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "ipc/record.hpp"

namespace fennmoor::ipc {

namespace detail {

// A member's name as a template argument, so that its key is made once, at compile time.
template <std::size_t N>
struct MemberName {
    char text[N]{};
    constexpr MemberName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
    static constexpr std::size_t size = N;
};

template <MemberName Name>
inline constexpr auto kCamelCase = [] {
    struct {
        std::array<char, Name.size> text{};
        std::size_t size = 0;
    } out;
    bool upper = false;
    for (char c : Name.text) {
        if (c == '\0') break;
        if (c == '_') {
            upper = true;
            continue;
        }
        out.text[out.size++] = upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        upper = false;
    }
    return out;
}();

}  // namespace detail

template <detail::MemberName Name>
constexpr std::string_view key_of() {
    return {detail::kCamelCase<Name>.text.data(), detail::kCamelCase<Name>.size};
}

template <class T>
concept IsArgs = requires {
    requires T::command_args;
    T::fields();
};

// The arguments of the commands that take one record to write.
template <class Payload>
struct PayloadArgs {
    Payload payload{};
    static constexpr bool command_args = true;
    static constexpr auto fields() { return std::tuple{field("payload", &PayloadArgs::payload)}; }
};

}  // namespace fennmoor::ipc

#define FENNMOOR_ARG_FIELD(ctx, pair) FENNMOOR_BY_SHAPE(FENNMOOR_ARG_FIELD_, ctx, pair)
#define FENNMOOR_ARG_FIELD_STORED(ctx, type, name, ...) \
    ::fennmoor::ipc::field(::fennmoor::ipc::key_of<#name>(), &ctx::name),
#define FENNMOOR_ARG_FIELD_KEY FENNMOOR_ARG_FIELD_STORED
#define FENNMOOR_ARG_FIELD_READ FENNMOOR_ARG_FIELD_STORED
#define FENNMOOR_ARG_FIELD_DERIVED FENNMOOR_ARG_FIELD_STORED
#define FENNMOOR_ARG_FIELD_UNKNOWN(...)
#define FENNMOOR_ARG_FIELD_COMMA(...)

#define FENNMOOR_ARGS(Name, ...)                                                         \
    FENNMOOR_CHECK(Name, __VA_ARGS__);                                                   \
    struct Name {                                                                        \
        FENNMOOR_FOR_EACH(FENNMOOR_MEMBER, Name, __VA_ARGS__)                            \
        static constexpr bool command_args = true;                                       \
        static constexpr auto fields() {                                                 \
            return std::tuple{FENNMOOR_FOR_EACH(FENNMOOR_ARG_FIELD, Name, __VA_ARGS__)}; \
        }                                                                                \
    }

namespace fennmoor::ipc {

// The arguments of the commands that name one row by its id, and of those that read one year.
FENNMOOR_ARGS(IdArgs, (std::int64_t, id));
FENNMOOR_ARGS(YearArgs, (std::int64_t, year));

}  // namespace fennmoor::ipc
