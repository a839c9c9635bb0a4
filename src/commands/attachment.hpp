#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app_handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/attachment.hpp"

namespace fennmoor::commands::attachment {

FENNMOOR_ARGS(UploadAttachmentArgs, (std::string, entity_type), (std::int64_t, entity_id), (std::string, source_path));
Result<models::Attachment> upload_attachment(App& app, db::Db& db, const UploadAttachmentArgs& args);
FENNMOOR_ARGS(ListAttachmentsArgs, (std::string, entity_type), (std::int64_t, entity_id));
Result<ipc::Encoded<std::vector<models::Attachment>>> list_attachments(App& app, db::Db& db,
                                                                       const ListAttachmentsArgs& args);
Result<void> delete_attachment(App& app, db::Db& db, const ipc::IdArgs& args);

// A file that is not an image is copied byte for byte: one larger than this is refused before
// anything is written, so that no upload holds every other command for long (a sparse file of
// gigabytes would be copied dense). Images are bound by their decode limit instead.
inline constexpr std::uint64_t kFileLimitBytes = 256ull << 20;

// `database`: the database file, whose own files are refused as the source.
Result<models::Attachment> upload_impl(const std::filesystem::path& folder, const std::filesystem::path& database,
                                       db::Connection& conn, const std::string& entity_type, std::int64_t entity_id,
                                       const std::string& source_path);
Result<std::optional<models::Attachment>> get_impl(const std::filesystem::path& folder, db::Connection& conn,
                                                   std::int64_t id);

// ASCII letters, digits, '_' and '-' only: the owner kind names a folder, so it must never climb
// out of the attachments folder or name a hidden one.
bool is_plain_name(std::string_view entity_type);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::attachment
