#pragma once
// The key-value settings of app_meta: the one reader and writer of that table.
#include <optional>
#include <string>
#include <string_view>

#include "db/handle.hpp"

namespace fennmoor::db {

// The value under `key`, or none when the key has no row.
Result<std::optional<std::string>> get_meta(const Connection& conn, std::string_view key);

// Writes `value` under `key` and refreshes the row's updated_at.
Result<void> set_meta(const Connection& conn, std::string_view key, std::string_view value);

}  // namespace fennmoor::db
