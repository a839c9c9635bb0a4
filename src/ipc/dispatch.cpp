/*
 * Selects a command by exact name from a sorted vector, parses the request body and runs the
 * stored handler, turning failures into replies that carry a JSON string. The insert method keeps
 * entries_ ordered by less, and dispatch and contains search with that same ordering, so the three
 * must change together. The answer function wraps dispatch and turns its empty result into the
 * not-found reply.
 */
#include "ipc/dispatch.hpp"

#include <cstdio>
#include <cstdlib>

#include "ipc/json.hpp"

namespace fennmoor::ipc {
namespace {

// Length decides first and bytes only break ties, so "b" sorts before "aa".
bool less(std::string_view a, std::string_view b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

}  // namespace

Reply error_reply(const std::string& message) { return Reply{false, dump_json(Json(message))}; }

std::string not_found_message(std::string_view name) { return "Command " + shown_value(name) + " not found"; }

std::string arg_error(std::string_view key, std::string_view command, std::string_view reason) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

void CommandTable::insert(Command command) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), command.name,
                               [](const auto& entry, std::string_view n) { return less(entry.name, n); });
    if (at != entries_.end() && at->name == command.name) {
        std::fprintf(stderr, "command %s registered twice\n", command.name.c_str());
        std::abort();
    }
    // Inserting at the lower bound keeps the order without a separate sort.
    entries_.insert(at, std::move(command));
}

std::optional<Reply> CommandTable::dispatch(App& app, std::string_view name, std::string_view body) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const auto& entry, std::string_view n) { return less(entry.name, n); });
    if (at == entries_.end() || at->name != name) return std::nullopt;
    // The name is settled before the body is parsed, so an unknown name with malformed JSON is
    // answered as not found.
    const auto document = JsonDocument::parse(body);
    if (!document) return error_reply(invalid_json_message(document.error()));
    return at->handler(app, Body{document->root(), name});
}

bool CommandTable::contains(std::string_view name) const {
    return std::binary_search(entries_.begin(), entries_.end(), name, [](const auto& a, const auto& b) {
        // Lets one comparison take an entry or a bare name on either side, since binary_search
        // compares in both directions.
        auto key = [](const auto& x) -> std::string_view {
            if constexpr (std::is_convertible_v<decltype(x), std::string_view>)
                return x;
            else
                return x.name;
        };
        return less(key(a), key(b));
    });
}

Reply answer(const CommandTable& table, App& app, std::string_view name, std::string_view body) {
    if (auto reply = table.dispatch(app, name, body)) return std::move(*reply);
    return error_reply(not_found_message(name));
}

}  // namespace fennmoor::ipc
