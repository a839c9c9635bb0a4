#pragma once
#include <optional>
#include <string>

#include "ipc/record.hpp"

namespace fennmoor::models {

// The four labels that personalise the application; a label never set reads as the empty text.
FENNMOOR_RECORD(FarmProfile,
    (std::string, farm_name),
    (std::string, description),
    (std::string, location),
    (std::string, owner_name));

// Only the labels given (present and not null) are written.
FENNMOOR_RECORD(FarmProfileUpdate,
    (std::optional<std::string>, farm_name),
    (std::optional<std::string>, description),
    (std::optional<std::string>, location),
    (std::optional<std::string>, owner_name));

}  // namespace fennmoor::models
