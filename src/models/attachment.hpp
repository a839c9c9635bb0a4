#pragma once
// A stored copy of a file attached to a record, named by its owner's kind and id.
#include <cstdint>
#include <optional>
#include <string>

#include "db/columns.hpp"
#include "ipc/record.hpp"

namespace fennmoor::models {

// The id and created_at are the insert's own; the two paths are computed from the current
// attachments folder at every read, never stored.
FENNMOOR_RECORD(Attachment,
    (std::int64_t, id, key),
    (std::string, entity_type),
    (std::int64_t, entity_id),
    (std::string, filename),
    (std::string, original_filename),
    (std::string, mime_type),
    (std::int64_t, size_bytes),
    (std::optional<std::string>, thumbnail_filename),
    (std::optional<std::int64_t>, width),
    (std::optional<std::int64_t>, height),
    (std::string, created_at, read),
    (std::string, file_path, derived),
    (std::optional<std::string>, thumbnail_path, derived));
constexpr db::Columns columns_of(const Attachment*) { return {.table = "attachments"}; }

}  // namespace fennmoor::models
