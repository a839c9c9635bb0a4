#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/search.hpp"

namespace fennmoor::commands::search {

// Journal entries and maintenance tasks through their full-text indexes, then pantry items,
// barter exchanges and crops by case-folded substring; each kind gives at most `limit` hits (a
// negative limit: every match), and the kinds follow one another, never interleaved.
Result<models::GlobalSearchResults> global_search_impl(const db::Connection& conn, const std::string& query,
                                                       std::int64_t limit);

FENNMOOR_ARGS(GlobalSearchArgs, (std::string, query), (std::optional<std::int64_t>, per_kind_limit));
Result<models::GlobalSearchResults> global_search(db::Db& db, const GlobalSearchArgs& args);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::search
