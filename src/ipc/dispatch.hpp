#pragma once
// The command table: every named command with its argument keys, and the one handler that
// selects a command by its exact name, reads its arguments by name, calls it and encodes the
// answer. Command functions are registered from their own area's file:
//
//   table.add("delete_bed", &garden::delete_bed);
//
// A function's parameters are, in order, `App&` (where it takes the application handle),
// `db::Db&` (all but one) and, where it takes any, its arguments record (ipc/args.hpp), whose
// fields are its keys in order and whose members' types give the keys' kinds. The table keeps
// those kinds and the reply's beside each name, for the page's generated catalogue.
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
#include "ipc/args.hpp"
#include "ipc/convert.hpp"
#include "ipc/json_text.hpp"
#include "ipc/kind.hpp"

namespace fennmoor::ipc {

struct Reply {
    bool ok;
    std::string json;  // the result, or the error message as one JSON string
};

// The argument body as the handler sees it: one parsed JSON value. The window hands over every
// body as JSON text, so there is no body of raw bytes; a text that is not JSON never reaches a
// handler (CommandTable::dispatch).
struct Body {
    JsonValue value;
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
inline constexpr bool kIsArgs = !std::is_same_v<P, App&> && !std::is_same_v<P, db::Db&>;

// The arguments record of a command function's parameters, or NoArgs where it takes none.
struct NoArgs {
    static constexpr bool command_args = true;
    static constexpr auto fields() { return std::tuple{}; }
};
template <class... P>
struct ArgsOf {
    using type = NoArgs;
};
template <class First, class... Rest>
struct ArgsOf<First, Rest...> {
    using type = std::conditional_t<kIsArgs<First>, std::remove_cvref_t<First>, typename ArgsOf<Rest...>::type>;
};

// Reads one key; an error is the full "invalid args ..." text.
template <class T>
std::expected<T, std::string> read_key(const Body& body, std::string_view key) {
    const auto [member, repeated] = body.value.named(key);
    if (repeated) return std::unexpected(arg_error(key, body.command, duplicate_field(key)));
    if constexpr (IsOptional<T>::value) {
        if (!member || member->is_null()) return T{};
    } else {
        if (!member) {
            return std::unexpected(
                arg_error(key, body.command,
                          "command " + std::string(body.command) + " missing required key " + std::string(key)));
        }
    }
    auto value = read<T>(*member);
    if (!value) return std::unexpected(arg_error(key, body.command, value.error()));
    return std::move(*value);
}

// Reads every key of the arguments record by name, in declaration order; the first that fails
// is the one reported.
template <IsArgs A>
std::expected<A, std::string> read_args(const Body& body) {
    A args{};
    std::expected<void, std::string> read;
    auto read_one = [&](const auto& def) {
        if (!read) return;
        auto& target = args.*(def.member);
        auto value = read_key<std::remove_cvref_t<decltype(target)>>(body, def.name);
        if (!value)
            read = forward_error(value);
        else
            target = std::move(*value);
    };
    std::apply([&](const auto&... def) { (read_one(def), ...); }, A::fields());
    if (!read) return forward_error(read);
    return args;
}

template <class R>
Reply encode(Result<R>&& result) {
    if (!result) return error_reply(result.error().message());
    if constexpr (std::is_void_v<R>)
        return Reply{true, "null"};
    else if constexpr (IsEncoded<R>::value)
        return Reply{true, std::move(result->json)};
    else {
        std::string json;
        if (const auto where = append_json(json, *result)) return error_reply(non_finite_reply(where).message());
        return Reply{true, std::move(json)};
    }
}

}  // namespace detail

template <class R, class... P>
Signature make_signature(Result<R> (*)(P...)) {
    using A = typename detail::ArgsOf<P...>::type;
    Signature signature{{}, &kind_of<R>()};
    std::apply(
        [&](const auto&... def) {
            (signature.keys.push_back(
                 {std::string(def.name), &kind_of<std::remove_cvref_t<decltype(std::declval<A&>().*(def.member))>>()}),
             ...);
        },
        A::fields());
    return signature;
}

template <class R, class... P>
Handler make_handler(Result<R> (*fn)(P...)) {
    using A = typename detail::ArgsOf<P...>::type;
    static_assert((std::size_t{0} + ... + (detail::kIsArgs<P> ? 1 : 0)) <= 1 &&
                      (!detail::kIsArgs<P> && ...) == std::is_same_v<A, detail::NoArgs>,
                  "a command function takes App&, db::Db& and at most one arguments record");
    static_assert(IsArgs<A>, "a command's arguments are one record declared with FENNMOOR_ARGS");
    return [fn](App& app, const Body& body) -> Reply {
        auto args = detail::read_args<A>(body);
        if (!args) return error_reply(args.error());
        [[maybe_unused]] auto pass = [&]<class Param>() -> Param {
            if constexpr (std::is_same_v<Param, App&>)
                return app;
            else if constexpr (std::is_same_v<Param, db::Db&>)
                return *app.db;
            else
                return std::move(*args);
        };
        return detail::encode<R>(fn(pass.template operator()<P>()...));
    };
}

class CommandTable {
public:
    // Registers a command; a second registration of the same name is a programming error.
    template <class R, class... P>
    void add(std::string_view name, Result<R> (*fn)(P...)) {
        insert(Command{std::string(name), make_signature(fn), make_handler(fn)});
    }

    // Answers one request, or none when `name` is no command (the caller then answers
    // "Command <name> not found"). `body` is the request's text; text that is not JSON is answered
    // with where and why (invalid_json_message), for every command, and runs none.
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
