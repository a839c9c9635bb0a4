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
//
// The rules a declaration follows:
// - A field is (type, name) or (type, name, role); its role is `key`, `read` or `derived`, and a
//   stored column written by the payload has none.
// - The macros split a field at its commas, so a type with a comma (std::pair<std::string,
//   double>) is named through a using alias first.
// - The key field is named `id`: the statements find a row by it.
// - A value that may be null or absent (a column that may hold NULL, a payload member that may
//   be left out) is std::optional; a member of any other type must be given.
// - Types: std::string, bool, std::int64_t, std::int32_t, std::uint64_t, double, std::optional,
//   std::vector and std::pair of these, another record, and any JSON value: ipc::SortedJson, or
//   ipc::Json in a file that includes the JSON library (ipc/json.hpp).
// - A stored field is a column of the table under its own name, unless db::Columns lists it as
//   joined (db/columns.hpp): at most db::kMaxJoined (4) per table, a longer list being refused by
//   db::columns<Record>() where the table is read.
// - Field names are C++ identifiers in snake_case; a record has at most 256 fields (the rescans
//   of FENNMOOR_EXPAND).
// A declaration that breaks the first three rules is refused by one static_assert, naming the
// record, the field and the rule, from the file that defines FENNMOOR_CHECK_DECLARATIONS before
// including it: commands/registry.cpp for the models, the commands and the arguments of ipc/ and
// backup/, shell/services.cpp for the shell's own (shell/services.hpp, shell/text_file.hpp; a
// mistake in the two of ipc/args.hpp, which both read, is reported by both). Elsewhere the field
// that breaks them is left out, so that no other file reports the same mistake again.
#include <cstddef>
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

namespace detail {

// A field as its declaration wrote it, after its record's name ("Bed: (std::string, name, raed)"):
// a failed check shows the instantiation of its rule's template, so the text is its argument.
struct DeclaredField {
    char text[240]{};
};

enum class Mistake { Nothing, Role, Comma, KeyName };

constexpr std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

constexpr bool is_identifier(std::string_view text) {
    if (text.empty() || (text.front() >= '0' && text.front() <= '9')) return false;
    for (char c : text) {
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// What is wrong with one field's text, "(type, name)" or "(type, name, role)", split at its
// commas as the preprocessor splits it: outside parentheses only.
constexpr Mistake mistake_in(std::string_view field) {
    std::string_view parts[4];
    std::size_t count = 0, depth = 0, begin = 1;
    for (std::size_t i = 1; i + 1 < field.size(); ++i) {
        if (field[i] == '(')
            ++depth;
        else if (field[i] == ')')
            --depth;
        else if (field[i] == ',' && depth == 0) {
            if (count == 3) return Mistake::Comma;
            parts[count++] = trimmed(field.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    if (count == 3) return Mistake::Comma;
    parts[count++] = trimmed(field.substr(begin, field.size() - 1 - begin));
    if (count < 2 || !is_identifier(parts[1])) return Mistake::Comma;
    if (count == 2) return Mistake::Nothing;
    const auto role = parts[2];
    if (role == "key") return parts[1] == "id" ? Mistake::Nothing : Mistake::KeyName;
    if (role == "read" || role == "derived") return Mistake::Nothing;
    return is_identifier(role) ? Mistake::Role : Mistake::Comma;
}

// The first field of a declaration's text, "(a, b), (c, d, e)", that makes the mistake `which`
// and no earlier mistake; empty when there is none.
constexpr DeclaredField first_mistake(std::string_view record, std::string_view declaration, Mistake which) {
    DeclaredField found;
    std::size_t depth = 0, begin = 0;
    for (std::size_t i = 0; i < declaration.size(); ++i) {
        if (declaration[i] == '(' && depth++ == 0) begin = i;
        if (declaration[i] != ')' || --depth != 0) continue;
        const auto field = declaration.substr(begin, i + 1 - begin);
        const auto mistake = mistake_in(field);
        if (mistake == Mistake::Nothing) continue;
        if (mistake != which) return found;
        std::size_t at = 0;
        auto put = [&](std::string_view text) {
            for (char c : text) {
                if (at + 1 < sizeof found.text) found.text[at++] = c;
            }
        };
        put(record);
        put(": ");
        put(field);
        return found;
    }
    return found;
}

// One template per rule, named for it: the first line of a failed check names the rule and
// the field.
template <DeclaredField F>
struct role_is_key_read_or_derived {
    static_assert(F.text[0] == '\0',
                  "a field's role is key, read or derived; a stored column written by the payload names none");
};
template <DeclaredField F>
struct type_with_a_comma_goes_through_a_using_alias {
    static_assert(F.text[0] == '\0',
                  "a field is (type, name) or (type, name, role), split at its commas: name a type with a comma "
                  "through a using alias");
};
template <DeclaredField F>
struct key_field_is_named_id {
    static_assert(F.text[0] == '\0', "the key field is named id: the statements find a row by it");
};

}  // namespace detail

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
#define FENNMOOR_CAT(a, b) FENNMOOR_CAT_(a, b)
#define FENNMOOR_CAT_(a, b) a##b
#define FENNMOOR_CALL(macro, ...) macro(__VA_ARGS__)

// A field's shape, from the number of its parts and its role word: STORED, KEY, READ, DERIVED;
// UNKNOWN (three parts, the third no role: a mistyped role or a type with one comma) or COMMA
// (one part, or four and more). The macros below give the last two no member, so that nothing
// reads their parts as code and the check (FENNMOOR_CHECK) is the only error they cause.
#define FENNMOOR_SHAPE(pair) FENNMOOR_SHAPE_(FENNMOOR_UNPAIR pair)
#define FENNMOOR_SHAPE_(...) \
    FENNMOOR_SHAPE_PICK(__VA_ARGS__, COMMA, COMMA, COMMA, COMMA, COMMA, COMMA, ROLE, STORED, COMMA, COMMA)
#define FENNMOOR_SHAPE_PICK(type, name, role, a, b, c, d, e, f, shape, ...) FENNMOOR_SHAPE_##shape(role)
#define FENNMOOR_SHAPE_STORED(role) STORED
#define FENNMOOR_SHAPE_COMMA(role) COMMA
#define FENNMOOR_SHAPE_ROLE(role) FENNMOOR_SECOND(FENNMOOR_ROLE_WORD_##role, UNKNOWN)
#define FENNMOOR_SECOND(...) FENNMOOR_SECOND_(__VA_ARGS__)
#define FENNMOOR_SECOND_(first, second, ...) second
#define FENNMOOR_ROLE_WORD_key ~, KEY
#define FENNMOOR_ROLE_WORD_read ~, READ
#define FENNMOOR_ROLE_WORD_derived ~, DERIVED
// macro_SHAPE(ctx, type, name...) for the shape of `pair`.
#define FENNMOOR_BY_SHAPE(macro, ctx, pair) \
    FENNMOOR_CALL(FENNMOOR_CAT(macro, FENNMOOR_SHAPE(pair)), ctx, FENNMOOR_UNPAIR pair)

// Checked where FENNMOOR_CHECK_DECLARATIONS is defined, first of all, so that a mistake stops here.
#ifdef FENNMOOR_CHECK_DECLARATIONS
#define FENNMOOR_CHECK(Name, ...)                                                                                     \
    static_assert(sizeof(::fennmoor::ipc::detail::role_is_key_read_or_derived<::fennmoor::ipc::detail::first_mistake( \
                             #Name, #__VA_ARGS__, ::fennmoor::ipc::detail::Mistake::Role)>) +                         \
                  sizeof(::fennmoor::ipc::detail::type_with_a_comma_goes_through_a_using_alias<                       \
                         ::fennmoor::ipc::detail::first_mistake(#Name, #__VA_ARGS__,                                  \
                                                                ::fennmoor::ipc::detail::Mistake::Comma)>) +          \
                  sizeof(::fennmoor::ipc::detail::key_field_is_named_id<::fennmoor::ipc::detail::first_mistake(       \
                             #Name, #__VA_ARGS__, ::fennmoor::ipc::detail::Mistake::KeyName)>))
#else
#define FENNMOOR_CHECK(Name, ...) static_assert(true)
#endif

#define FENNMOOR_MEMBER(ctx, pair) FENNMOOR_BY_SHAPE(FENNMOOR_MEMBER_, ctx, pair)
#define FENNMOOR_MEMBER_STORED(ctx, type, name, ...) type name{};
#define FENNMOOR_MEMBER_KEY FENNMOOR_MEMBER_STORED
#define FENNMOOR_MEMBER_READ FENNMOOR_MEMBER_STORED
#define FENNMOOR_MEMBER_DERIVED FENNMOOR_MEMBER_STORED
#define FENNMOOR_MEMBER_UNKNOWN(...)
#define FENNMOOR_MEMBER_COMMA(...)
#define FENNMOOR_FIELD(ctx, pair) FENNMOOR_BY_SHAPE(FENNMOOR_FIELD_, ctx, pair)
#define FENNMOOR_FIELD_STORED(ctx, type, name, ...) ::fennmoor::ipc::field(#name, &ctx::name),
#define FENNMOOR_FIELD_KEY FENNMOOR_FIELD_STORED
#define FENNMOOR_FIELD_READ FENNMOOR_FIELD_STORED
#define FENNMOOR_FIELD_DERIVED FENNMOOR_FIELD_STORED
#define FENNMOOR_FIELD_UNKNOWN(...)
#define FENNMOOR_FIELD_COMMA(...)
#define FENNMOOR_ROLE(ctx, pair) FENNMOOR_BY_SHAPE(FENNMOOR_ROLE_, ctx, pair)
#define FENNMOOR_ROLE_STORED(...) ::fennmoor::ipc::FieldRole::Stored,
#define FENNMOOR_ROLE_KEY(...) ::fennmoor::ipc::FieldRole::Key,
#define FENNMOOR_ROLE_READ(...) ::fennmoor::ipc::FieldRole::Read,
#define FENNMOOR_ROLE_DERIVED(...) ::fennmoor::ipc::FieldRole::Derived,
#define FENNMOOR_ROLE_UNKNOWN(...)
#define FENNMOOR_ROLE_COMMA(...)

// A payload's members and fields: a `key` field becomes optional, `read` and `derived` ones are left out.
#define FENNMOOR_PAYLOAD_MEMBER(ctx, pair) FENNMOOR_BY_SHAPE(FENNMOOR_PAYLOAD_MEMBER_, ctx, pair)
#define FENNMOOR_PAYLOAD_MEMBER_STORED(ctx, type, name, ...) type name{};
#define FENNMOOR_PAYLOAD_MEMBER_KEY(ctx, type, name, ...) std::optional<type> name{};
#define FENNMOOR_PAYLOAD_MEMBER_READ(...)
#define FENNMOOR_PAYLOAD_MEMBER_DERIVED(...)
#define FENNMOOR_PAYLOAD_MEMBER_UNKNOWN(...)
#define FENNMOOR_PAYLOAD_MEMBER_COMMA(...)
#define FENNMOOR_PAYLOAD_FIELD(ctx, pair) FENNMOOR_BY_SHAPE(FENNMOOR_PAYLOAD_FIELD_, ctx, pair)
#define FENNMOOR_PAYLOAD_FIELD_STORED FENNMOOR_FIELD_STORED
#define FENNMOOR_PAYLOAD_FIELD_KEY FENNMOOR_FIELD_STORED
#define FENNMOOR_PAYLOAD_FIELD_READ(...)
#define FENNMOOR_PAYLOAD_FIELD_DERIVED(...)
#define FENNMOOR_PAYLOAD_FIELD_UNKNOWN(...)
#define FENNMOOR_PAYLOAD_FIELD_COMMA(...)

#define FENNMOOR_RECORD(Name, ...)                                                                                   \
    FENNMOOR_CHECK(Name, __VA_ARGS__);                                                                               \
    struct Name {                                                                                                    \
        FENNMOOR_FOR_EACH(FENNMOOR_MEMBER, Name, __VA_ARGS__)                                                        \
        static constexpr std::string_view record_name = #Name;                                                       \
        static constexpr auto fields() { return std::tuple{FENNMOOR_FOR_EACH(FENNMOOR_FIELD, Name, __VA_ARGS__)}; }  \
        static constexpr ::fennmoor::ipc::FieldRole roles[] = {FENNMOOR_FOR_EACH(FENNMOOR_ROLE, Name, __VA_ARGS__)}; \
        bool operator==(const Name&) const = default;                                                                \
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
