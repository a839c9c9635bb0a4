#pragma once
// Records are declared once, with FENNMOOR_RECORD, as (type, name) pairs. The same list drives
// reading a payload (object and array forms, with the reason texts of the command interface),
// writing a result (declaration order, every member present, null for none) and the page's
// generated reply shapes.
//
//   FENNMOOR_RECORD(BedUpsert,
//       (std::optional<std::int64_t>, id),
//       (std::string, name))
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ipc/json.hpp"

namespace fennmoor::ipc {

template <class Record, class Member>
struct FieldDef {
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr FieldDef<Record, Member> field(std::string_view name, Member Record::*member) {
    return {name, member};
}

template <class T>
concept IsRecord = requires {
    { T::record_name } -> std::convertible_to<std::string_view>;
    T::fields();
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// A pair travels as a two-element JSON array.
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

}  // namespace fennmoor::ipc

#define FENNMOOR_PARENS ()
#define FENNMOOR_EXPAND(...) FENNMOOR_EXPAND4(FENNMOOR_EXPAND4(FENNMOOR_EXPAND4(FENNMOOR_EXPAND4(__VA_ARGS__))))
#define FENNMOOR_EXPAND4(...) FENNMOOR_EXPAND3(FENNMOOR_EXPAND3(FENNMOOR_EXPAND3(FENNMOOR_EXPAND3(__VA_ARGS__))))
#define FENNMOOR_EXPAND3(...) FENNMOOR_EXPAND2(FENNMOOR_EXPAND2(FENNMOOR_EXPAND2(FENNMOOR_EXPAND2(__VA_ARGS__))))
#define FENNMOOR_EXPAND2(...) FENNMOOR_EXPAND1(FENNMOOR_EXPAND1(FENNMOOR_EXPAND1(FENNMOOR_EXPAND1(__VA_ARGS__))))
#define FENNMOOR_EXPAND1(...) __VA_ARGS__
#define FENNMOOR_FOR_EACH(macro, ctx, ...) __VA_OPT__(FENNMOOR_EXPAND(FENNMOOR_FOR_EACH_STEP(macro, ctx, __VA_ARGS__)))
#define FENNMOOR_FOR_EACH_STEP(macro, ctx, first, ...) \
    macro(ctx, first) __VA_OPT__(FENNMOOR_FOR_EACH_AGAIN FENNMOOR_PARENS(macro, ctx, __VA_ARGS__))
#define FENNMOOR_FOR_EACH_AGAIN() FENNMOOR_FOR_EACH_STEP
#define FENNMOOR_UNPAIR(...) __VA_ARGS__
#define FENNMOOR_MEMBER(ctx, pair) FENNMOOR_MEMBER_(FENNMOOR_UNPAIR pair)
#define FENNMOOR_MEMBER_(...) FENNMOOR_MEMBER__(__VA_ARGS__)
#define FENNMOOR_MEMBER__(type, name) type name{};
#define FENNMOOR_FIELD(ctx, pair) FENNMOOR_FIELD_(ctx, FENNMOOR_UNPAIR pair)
#define FENNMOOR_FIELD_(ctx, ...) FENNMOOR_FIELD__(ctx, __VA_ARGS__)
#define FENNMOOR_FIELD__(ctx, type, name) ::fennmoor::ipc::field(#name, &ctx::name),

#define FENNMOOR_RECORD(Name, ...)                                                        \
    struct Name {                                                                         \
        FENNMOOR_FOR_EACH(FENNMOOR_MEMBER, Name, __VA_ARGS__)                             \
        static constexpr std::string_view record_name = #Name;                            \
        static constexpr auto fields() {                                                  \
            return std::tuple{FENNMOOR_FOR_EACH(FENNMOOR_FIELD, Name, __VA_ARGS__)};      \
        }                                                                                 \
        bool operator==(const Name&) const = default;                                     \
    }
