#pragma once
// JSON values as trees, for the free-form values of the command interface (a grade map), stored
// JSON texts and tests. Objects keep their members in document order, repeated names included.
// Command arguments are read straight from a JsonDocument instead (json_document.hpp).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "ipc/json_document.hpp"
#include "ipc/json_fwd.hpp"
#include "ipc/record.hpp"

namespace fennmoor::ipc {

// Parses one JSON text; none when JsonDocument::parse refuses it.
std::optional<Json> parse_json(std::string_view text);

// The tree of one value of a document.
Json to_json(JsonValue value);

// Serialises a value compactly, as replies are written: text that is not valid UTF-8 with U+FFFD
// in its place, numbers in their shortest form.
std::string dump_json(const Json& value);

// The value with the members of every object, at every level, in ascending byte order of their
// names; of a repeated name the last member is kept. Gives one stored text per value.
Json with_sorted_members(const Json& value);

// The tree of a value of the command interface, as the reply writer (ipc/json_text.hpp) writes it.
template <class T>
Json write(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return value ? write(*value) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& element : value) out.push_back(write(element));
        return out;
    } else if constexpr (IsPair<T>::value) {
        Json out = Json::array();
        out.push_back(write(value.first));
        out.push_back(write(value.second));
        return out;
    } else if constexpr (IsRecord<T>) {
        Json out = Json::object();
        std::apply([&](const auto&... def) { (out.emplace(std::string(def.name), write(value.*(def.member))), ...); },
                   T::fields());
        return out;
    } else {
        return Json(value);  // text, integers, booleans; doubles that are not finite become null on output
    }
}

}  // namespace fennmoor::ipc
