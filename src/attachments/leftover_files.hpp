#pragma once
// The start-up sweep of the attachments folder: a process killed during an upload leaves a
// temporary ".part" file, or renamed files whose row was never written, and nothing else would
// ever remove them.
#include <cstdint>
#include <filesystem>

#include "db/handle.hpp"
#include "error.hpp"

namespace fennmoor::attachments {

// Removes, from each owner folder directly under `folder`, the temporary parts of uploads and the
// files of the upload's own naming (a UUID, "-thumb.jpg" for a thumbnail) that no row names;
// anything else is left alone. Does nothing while an upload of another instance is under way.
// Answers how many files went.
Result<std::uint64_t> remove_leftover_files(const db::Connection& conn, const std::filesystem::path& folder);

}  // namespace fennmoor::attachments
