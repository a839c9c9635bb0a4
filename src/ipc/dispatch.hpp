#pragma once
// The command table: every named command with its argument keys, and the one handler that
// selects a command by its exact name, reads its arguments by their kinds, calls it and encodes
// the answer. Command functions are registered from their own area's file:
//
//   table.add("delete_bed", &garden::delete_bed, {"id"});
//
// A function's parameters are, in order, `App&` (where it takes the application handle),
// `db::Db&` (all but one) and one parameter per key, whose C++ type gives the key's kind. The
// table keeps those kinds and the reply's beside each name, for the page's generated catalogue.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app_handle.hpp"
#include "error.hpp"
#include "ipc/convert.hpp"
#include "ipc/kind.hpp"
#include "ipc/json_text.hpp"

namespace fennmoor::ipc {

struct Reply {
    bool ok;
    std::string json;  // the result, or the error message as one JSON string
};

// The argument body as the handler sees it: a parsed JSON value, or bytes that are not JSON.
struct Body {
    const JsonValue* value;  // nullptr: raw bytes
    std::string_view command;
};

using Handler = std::function<Reply(App&, const Body&)>;

struct Key {
    std::string name;
    const Kind* kind;
};

// What the page may send a command and what it answers.
struct Signature {
    std::vector<Key> keys;  // in the order the command reads them
    const Kind* reply;
};

struct Command {
    std::string name;
    Signature signature;
    Handler handler;
};

Reply error_reply(const std::string& message);
std::string not_found_message(std::string_view name);
std::string arg_error(std::string_view key, std::string_view command, std::string_view reason);

namespace detail {

template <class P>
inline constexpr bool kIsKey = !std::is_same_v<P, App&> && !std::is_same_v<P, db::Db&>;

template <class P>
using Slot = std::conditional_t<std::is_same_v<P, App&>, App*,
                                std::conditional_t<std::is_same_v<P, db::Db&>, db::Db*, std::remove_cvref_t<P>>>;

// Reads one key; an error is the full "invalid args ..." text.
template <class T>
std::expected<T, std::string> read_key(const Body& body, std::string_view key) {
    if (!body.value) {
        return std::unexpected(arg_error(key, body.command,
                                         "command " + std::string(body.command) + " expected a value for key " +
                                             std::string(key) + " but the IPC call used a bytes payload"));
    }
    const auto [member, repeated] = body.value->named(key);
    if (repeated) return std::unexpected(arg_error(key, body.command, duplicate_field(key)));
    if constexpr (IsOptional<T>::value) {
        if (!member || member->is_null()) return T{};
    } else {
        if (!member) {
            return std::unexpected(arg_error(key, body.command,
                                             "command " + std::string(body.command) + " missing required key " +
                                                 std::string(key)));
        }
    }
    auto value = read<T>(*member);
    if (!value) return std::unexpected(arg_error(key, body.command, value.error()));
    return std::move(*value);
}

template <class R>
Reply encode(Result<R>&& result) {
    if (!result) return error_reply(result.error().message());
    if constexpr (std::is_void_v<R>) return Reply{true, "null"};
    else if constexpr (IsEncoded<R>::value) return Reply{true, std::move(result->json)};
    else {
        std::string json;
        if (const auto where = append_json(json, *result)) return error_reply(non_finite_reply(where).message());
        return Reply{true, std::move(json)};
    }
}

template <class T>
decltype(auto) pass(T& slot) {
    if constexpr (std::is_pointer_v<T>) return *slot;
    else return std::move(slot);
}

}  // namespace detail

template <class R, class... P>
Signature make_signature(Result<R> (*)(P...), const std::vector<std::string>& keys) {
    Signature signature{{}, &kind_of<R>()};
    auto next_key = keys.begin();
    [[maybe_unused]] auto add = [&]<class Param>() {
        if constexpr (detail::kIsKey<Param>) signature.keys.push_back({*next_key++, &kind_of<detail::Slot<Param>>()});
    };
    (add.template operator()<P>(), ...);
    return signature;
}

template <class R, class... P>
Handler make_handler(Result<R> (*fn)(P...), std::vector<std::string> keys) {
    constexpr std::size_t key_count = (std::size_t{0} + ... + (detail::kIsKey<P> ? 1 : 0));
    if (keys.size() != key_count) std::abort();  // a registration that does not match its function
    return [fn, keys = std::move(keys)](App& app, const Body& body) -> Reply {
        std::tuple<std::optional<detail::Slot<P>>...> slots;
        std::size_t next_key = 0;
        std::optional<std::string> failure;
        auto fill = [&]<class Param>(std::optional<detail::Slot<Param>>& slot) {
            if (failure) return;
            if constexpr (std::is_same_v<Param, App&>) slot = &app;
            else if constexpr (std::is_same_v<Param, db::Db&>) slot = app.db.get();
            else {
                auto value = detail::read_key<detail::Slot<Param>>(body, keys[next_key++]);
                if (!value) failure = std::move(value.error());
                else slot = std::move(*value);
            }
        };
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (fill.template operator()<P>(std::get<I>(slots)), ...);
        }(std::index_sequence_for<P...>{});
        if (failure) return error_reply(*failure);
        return std::apply([&](auto&... slot) { return detail::encode<R>(fn(detail::pass(*slot)...)); }, slots);
    };
}

class CommandTable {
public:
    // Registers a command; a second registration of the same name is a programming error.
    template <class R, class... P>
    void add(std::string_view name, Result<R> (*fn)(P...), std::vector<std::string> keys = {}) {
        auto handler = make_handler(fn, keys);  // first: it refuses keys that do not match the function
        insert(Command{std::string(name), make_signature(fn, keys), std::move(handler)});
    }

    // Answers one request, or none when `name` is no command (the caller then answers
    // "Command <name> not found"). `body` is the request's text; text that is not JSON is taken as
    // a raw-bytes body.
    std::optional<Reply> dispatch(App& app, std::string_view name, std::string_view body) const;

    bool contains(std::string_view name) const;
    // Sorted by (length, bytes): selection compares no more than it must and allocates nothing.
    const std::vector<Command>& commands() const { return entries_; }

private:
    void insert(Command command);
    std::vector<Command> entries_;
};

// The full answer the shell gives: the command's reply, or the not-found rejection.
Reply answer(const CommandTable& table, App& app, std::string_view name, std::string_view body);

}  // namespace fennmoor::ipc
