#pragma once
// The name of the JSON tree, for the headers that every command file includes: they name the
// tree in declarations only, and the library's ~25,000 lines stay in the files that build or read
// one (ipc/json.hpp).
#include <nlohmann/json_fwd.hpp>

namespace fennmoor::ipc {

using Json = nlohmann::ordered_json;

}  // namespace fennmoor::ipc
