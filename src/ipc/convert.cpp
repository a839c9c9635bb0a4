/*
 * Words the reasons for refused JSON values and reads the two free-form kinds, Json and
 * SortedJson. Both reads first walk the whole value with repeated_name and convert it only when no
 * object repeats a name. The reasons quote outside text through shown_value, which keeps them
 * short.
 */
#include "ipc/convert.hpp"

#include <unordered_set>

#include "error.hpp"
#include "ipc/json.hpp"
#include "ipc/json_text.hpp"

namespace fennmoor::ipc {

std::string describe(JsonValue value) {
    using Type = JsonValue::Type;
    std::string out;
    switch (value.type()) {
        case Type::Null: return "null";
        case Type::Boolean: return value.boolean() ? "boolean `true`" : "boolean `false`";
        case Type::Integer:
            out = "integer `";
            append_json_integer(out, value.integer());
            return out + "`";
        case Type::Unsigned:
            out = "integer `";
            append_json_unsigned(out, value.unsigned_integer());
            return out + "`";
        case Type::Float:
            // Whole numbers beyond 64 bits are read as floats but were written as integers, and the
            // reason names what the page wrote.
            if (value.written_whole()) return "integer `" + shown_value(value.written()) + "`";
            out = "floating point `";
            append_json_number(out, value.number());
            return out + "`";
        case Type::String: {
            std::string scratch;
            out = "string ";
            // Shortened before it is quoted, so the cut can't split an escape or drop the closing
            // quote.
            append_json_string(out, shown_value(value.text(scratch)));
            return out;
        }
        case Type::Array: return "sequence";
        case Type::Object: return "map";
    }
    return "map";
}

Reason invalid_type(JsonValue value, std::string_view wanted) {
    return "invalid type: " + describe(value) + ", expected " + std::string(wanted);
}

Reason duplicate_field(std::string_view name) { return "duplicate field `" + std::string(name) + "`"; }

std::optional<std::string> repeated_name(JsonValue value) {
    if (value.is_array()) {
        for (const JsonValue element : value.elements()) {
            if (auto name = repeated_name(element)) return name;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    // One set for each object: {"a":{"a":1}} passes, for the two names belong to different
    // objects.
    std::unordered_set<std::string> names;
    for (const auto& [name, member] : value.members()) {
        std::string text = name.string();
        // Tested before the member's value is searched, so {"a":1,"a":{"b":1,"b":2}} reports "a",
        // while {"a":{"b":1,"b":2},"a":1} reports "b".
        if (!names.insert(text).second) return text;
        if (auto inner = repeated_name(member)) return inner;
    }
    return std::nullopt;
}

template <>
std::expected<Json, Reason> read<Json>(JsonValue value) {
    // The check works on the document as written, where both members of a repeated name can still
    // be seen.
    if (auto name = repeated_name(value)) return std::unexpected(duplicate_field(shown_value(*name)));
    return to_json(value);
}

template <>
std::expected<SortedJson, Reason> read<SortedJson>(JsonValue value) {
    if (auto name = repeated_name(value)) return std::unexpected(duplicate_field(shown_value(*name)));
    SortedJson out;
    // Sorting happens while the text is written, so values that differ only in member order
    // compare equal as SortedJson.
    append_sorted_json(out.text, value);
    return out;
}

}  // namespace fennmoor::ipc
