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

}  // namespace fennmoor::ipc
