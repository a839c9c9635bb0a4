#pragma once
// The connection's FTS5 module, through which our auxiliary functions are registered.
#include "db/handle.hpp"
#include "error.hpp"

namespace fennmoor::search {

Result<fts5_api*> fts5_api_of(const db::Connection& conn);

}  // namespace fennmoor::search
