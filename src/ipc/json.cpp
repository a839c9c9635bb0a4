/*
 * Turns parsed documents into Json trees and writes values back as compact or name-sorted text.
 * parse_json hands the root of a JsonDocument to to_json, which copies what it visits into a tree
 * that no longer needs the document. with_sorted_members sorts such a tree, while
 * append_sorted_json writes sorted text straight from a JsonValue; both keep the last member of a
 * repeated name.
 */
#include "ipc/json.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "ipc/json_text.hpp"

namespace fennmoor::ipc {

std::optional<Json> parse_json(std::string_view text) {
    const auto document = JsonDocument::parse(text);
    if (!document) return std::nullopt;
    return to_json(document->root());
}

// Recurses once per nesting level, which stays bounded because the parser refuses containers
// beyond kMaxDepth.
Json to_json(JsonValue value) {
    using Type = JsonValue::Type;
    switch (value.type()) {
        case Type::Null: return Json(nullptr);
        case Type::Boolean: return Json(value.boolean());
        case Type::Integer: return Json(value.integer());
        case Type::Unsigned: return Json(value.unsigned_integer());
        case Type::Float: return Json(value.number());
        case Type::String: return Json(value.string());
        case Type::Array: {
            Json out = Json::array();
            // Working on the underlying container lets the known element count be reserved before
            // the copies are appended.
            auto& elements = out.get_ref<Json::array_t&>();
            elements.reserve(value.size());
            for (const JsonValue element : value.elements()) elements.push_back(to_json(element));
            return out;
        }
        case Type::Object: {
            // Appended, not inserted, so that a repeated name stays a member of its own.
            Json out = Json::object();
            auto& members = out.get_ref<Json::object_t&>();
            for (const auto& [name, member] : value.members()) members.emplace_back(name.string(), to_json(member));
            return out;
        }
    }
    return Json(nullptr);
}

std::string dump_json(const Json& value) {
    std::string out;
    append_json_value(out, value);
    return out;
}

Json with_sorted_members(const Json& value) {
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& element : value.get_ref<const Json::array_t&>()) out.push_back(with_sorted_members(element));
        return out;
    }
    if (!value.is_object()) return value;
    // std::string orders by unsigned bytes, as SQLite's binary collation does.
    std::map<std::string, const Json*> members;
    // Assignment overwrites, so {"a":1,"a":2} leaves "a" pointing at 2. The pointers refer into
    // value, which outlives this map.
    for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) members[name] = &member;
    Json out = Json::object();
    for (const auto& [name, member] : members) out.emplace(name, with_sorted_members(*member));
    return out;
}

// Appends to out without clearing it, so the recursive calls build one text in place and no tree
// is needed.
void append_sorted_json(std::string& out, JsonValue value) {
    using Type = JsonValue::Type;
    switch (value.type()) {
        case Type::Null: out += "null"; return;
        case Type::Boolean: out += value.boolean() ? "true" : "false"; return;
        case Type::Integer: append_json_integer(out, value.integer()); return;
        case Type::Unsigned: append_json_unsigned(out, value.unsigned_integer()); return;
        case Type::Float: append_json_number(out, value.number()); return;
        case Type::String: {
            std::string scratch;
            // The view returned by text may point into scratch, so scratch has to live until the
            // append is done.
            append_json_string(out, value.text(scratch));
            return;
        }
        case Type::Array: {
            out += '[';
            bool first = true;
            for (const JsonValue element : value.elements()) {
                if (!first) out += ',';
                first = false;
                append_sorted_json(out, element);
            }
            out += ']';
            return;
        }
        case Type::Object: {
            std::vector<std::pair<std::string, JsonValue>> members;
            members.reserve(value.size());
            for (const auto& [name, member] : value.members()) members.emplace_back(name.string(), member);
            // Stable, so that of a repeated name the last member is the last of its run.
            std::stable_sort(members.begin(), members.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            out += '{';
            bool first = true;
            for (std::size_t i = 0; i < members.size(); ++i) {
                // Skips a member whose successor has the same name: {"b":1,"a":2,"b":3} sorts to
                // a:2, b:1, b:3 and is written as {"a":2,"b":3}.
                if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
                // Index 0 may have been skipped as a repeat, so testing i instead of this flag
                // could write a leading comma.
                if (!first) out += ',';
                first = false;
                append_json_string(out, members[i].first);
                out += ':';
                append_sorted_json(out, members[i].second);
            }
            out += '}';
            return;
        }
    }
}

}  // namespace fennmoor::ipc
