#include "ipc/json.hpp"

#include <map>

#include "ipc/json_text.hpp"

namespace fennmoor::ipc {

std::optional<Json> parse_json(std::string_view text) {
    const auto document = JsonDocument::parse(text);
    if (!document) return std::nullopt;
    return to_json(document->root());
}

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
    for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) members[name] = &member;
    Json out = Json::object();
    for (const auto& [name, member] : members) out.emplace(name, with_sorted_members(*member));
    return out;
}

}  // namespace fennmoor::ipc
