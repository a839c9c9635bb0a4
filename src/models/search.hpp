#pragma once
// Records of the global search: hits of five kinds of record, one kind after another.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ipc/record.hpp"

namespace fennmoor::models {

// entity_type is "journal", "maintenance", "pantry", "barter" or "crop"; path is the page route
// that shows the record.
FENNMOOR_RECORD(GlobalSearchHit,
    (std::string, entity_type),
    (std::int64_t, id),
    (std::string, title),
    (std::optional<std::string>, subtitle),
    (std::optional<std::string>, snippet),
    (std::optional<std::string>, date),
    (std::string, path));

// query is the argument exactly as received, untrimmed.
FENNMOOR_RECORD(GlobalSearchResults,
    (std::string, query),
    (std::vector<GlobalSearchHit>, hits));

}  // namespace fennmoor::models
