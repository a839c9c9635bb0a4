#pragma once
// Records are declared once, with FENNMOOR_RECORD, as (type, name) pairs. The same list drives
// reading a payload (object and array forms, with the reason texts of the command interface),
// writing a result (declaration order, every member present, null for none) and the page's
// generated reply shapes.
//
//   FENNMOOR_RECORD(BedUpsert,
//       (std::optional<std::int64_t>, id),
//       (std::string, name))
//
// A stored record and the payload that writes it are declared together, with FENNMOOR_TABLE:
// the payload has the record's fields in the same order, less those marked `read` (read with the
// record but not written by the payload: a joined value, a timestamp, a column another command
// sets) and `derived` (computed after the read: neither selected nor written); the field marked
// `key` is the row's id, optional in the payload (none inserts, a number updates).
//
//   FENNMOOR_TABLE(Bed, BedUpsert,
//       (std::int64_t, id, key),
//       (std::string, name),
//       (std::string, created_at, read))
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>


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

// What a field is to its table (FENNMOOR_TABLE); every field of a plain record is Stored.
enum class FieldRole { Stored, Key, Read, Derived };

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
#define FENNMOOR_MEMBER__(type, name, ...) type name{};
#define FENNMOOR_FIELD(ctx, pair) FENNMOOR_FIELD_(ctx, FENNMOOR_UNPAIR pair)
#define FENNMOOR_FIELD_(ctx, ...) FENNMOOR_FIELD__(ctx, __VA_ARGS__)
#define FENNMOOR_FIELD__(ctx, type, name, ...) ::fennmoor::ipc::field(#name, &ctx::name),
#define FENNMOOR_ROLE(ctx, pair) FENNMOOR_ROLE_(FENNMOOR_UNPAIR pair)
#define FENNMOOR_ROLE_(...) FENNMOOR_ROLE__(__VA_ARGS__)
#define FENNMOOR_ROLE__(type, name, ...) FENNMOOR_ROLE_OF_##__VA_ARGS__,
#define FENNMOOR_ROLE_OF_ ::fennmoor::ipc::FieldRole::Stored
#define FENNMOOR_ROLE_OF_key ::fennmoor::ipc::FieldRole::Key
#define FENNMOOR_ROLE_OF_read ::fennmoor::ipc::FieldRole::Read
#define FENNMOOR_ROLE_OF_derived ::fennmoor::ipc::FieldRole::Derived

// A payload's members and fields: a `key` field becomes optional, `read` and `derived` ones are left out.
#define FENNMOOR_PAYLOAD_MEMBER(ctx, pair) FENNMOOR_PAYLOAD_MEMBER_(FENNMOOR_UNPAIR pair)
#define FENNMOOR_PAYLOAD_MEMBER_(...) FENNMOOR_PAYLOAD_MEMBER__(__VA_ARGS__)
#define FENNMOOR_PAYLOAD_MEMBER__(type, name, ...) FENNMOOR_PAYLOAD_MEMBER_OF_##__VA_ARGS__(type, name)
#define FENNMOOR_PAYLOAD_MEMBER_OF_(type, name) type name{};
#define FENNMOOR_PAYLOAD_MEMBER_OF_key(type, name) std::optional<type> name{};
#define FENNMOOR_PAYLOAD_MEMBER_OF_read(type, name)
#define FENNMOOR_PAYLOAD_MEMBER_OF_derived(type, name)
#define FENNMOOR_PAYLOAD_FIELD(ctx, pair) FENNMOOR_PAYLOAD_FIELD_(ctx, FENNMOOR_UNPAIR pair)
#define FENNMOOR_PAYLOAD_FIELD_(ctx, ...) FENNMOOR_PAYLOAD_FIELD__(ctx, __VA_ARGS__)
#define FENNMOOR_PAYLOAD_FIELD__(ctx, type, name, ...) FENNMOOR_PAYLOAD_FIELD_OF_##__VA_ARGS__(ctx, name)
#define FENNMOOR_PAYLOAD_FIELD_OF_(ctx, name) ::fennmoor::ipc::field(#name, &ctx::name),
#define FENNMOOR_PAYLOAD_FIELD_OF_key(ctx, name) ::fennmoor::ipc::field(#name, &ctx::name),
#define FENNMOOR_PAYLOAD_FIELD_OF_read(ctx, name)
#define FENNMOOR_PAYLOAD_FIELD_OF_derived(ctx, name)

#define FENNMOOR_RECORD(Name, ...)                                                   \
    struct Name {                                                                    \
        FENNMOOR_FOR_EACH(FENNMOOR_MEMBER, Name, __VA_ARGS__)                        \
        static constexpr std::string_view record_name = #Name;                       \
        static constexpr auto fields() {                                             \
            return std::tuple{FENNMOOR_FOR_EACH(FENNMOOR_FIELD, Name, __VA_ARGS__)}; \
        }                                                                            \
        static constexpr ::fennmoor::ipc::FieldRole roles[] = {                      \
            FENNMOOR_FOR_EACH(FENNMOOR_ROLE, Name, __VA_ARGS__)};                    \
        bool operator==(const Name&) const = default;                                \
    }

#define FENNMOOR_TABLE(Record, Payload, ...)                                                    \
    FENNMOOR_RECORD(Record, __VA_ARGS__);                                                       \
    struct Payload {                                                                            \
        FENNMOOR_FOR_EACH(FENNMOOR_PAYLOAD_MEMBER, Payload, __VA_ARGS__)                        \
        using stored_as = Record;                                                               \
        static constexpr std::string_view record_name = #Payload;                               \
        static constexpr auto fields() {                                                        \
            return std::tuple{FENNMOOR_FOR_EACH(FENNMOOR_PAYLOAD_FIELD, Payload, __VA_ARGS__)}; \
        }                                                                                       \
        bool operator==(const Payload&) const = default;                                        \
    }
