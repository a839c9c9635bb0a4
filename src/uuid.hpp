#pragma once
#include <string>

#include "error.hpp"

namespace fennmoor {

// A random version 4 UUID in its hyphenated lower-case form (36 characters), from getrandom.
Result<std::string> random_uuid_v4();

}  // namespace fennmoor
