#pragma once
// JSON values of the command interface. Objects keep their members in document order, repeated
// names included, so that a payload record can tell "duplicate field" apart from an overwrite.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace fennmoor::ipc {

using Json = nlohmann::ordered_json;

// Deeper nesting than this is no payload of ours; refusing it keeps hostile bodies cheap.
inline constexpr std::size_t kMaxDepth = 128;

// Parses one JSON text; none when it is not JSON (or nests deeper than kMaxDepth).
std::optional<Json> parse_json(std::string_view text);

// Serialises a value compactly, as replies are written: text that is not valid UTF-8 with U+FFFD
// in its place, numbers in their shortest form.
std::string dump_json(const Json& value);

// The value with the members of every object, at every level, in ascending byte order of their
// names; of a repeated name the last member is kept. Gives one stored text per value.
Json with_sorted_members(const Json& value);

// The first member named `key`, or nullptr.
const Json* find_member(const Json& object, std::string_view key);

}  // namespace fennmoor::ipc
