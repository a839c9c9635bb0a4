/*
 * Sweeps the attachments folder by comparing what is on disk with what the database names. It
 * first takes the folder lock, then reads the named files into a set, and only then walks the
 * owner folders, deleting what has an upload's name but no row. That order matters: names read
 * before the lock was held could miss a row added meanwhile, and its file would be deleted.
 */
#include "attachments/leftover_files.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "attachments/folder_lock.hpp"

namespace fennmoor::attachments {
namespace {

namespace fs = std::filesystem;

// Lower case only, so a file whose UUID is in capitals does not count as an upload's.
bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" at the start of `name`, as random_uuid_v4 writes it.
bool starts_with_uuid(std::string_view name) {
    if (name.size() < 36) return false;
    for (std::size_t i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? name[i] != '-' : !is_hex(name[i])) return false;
    }
    return true;
}

// An upload's own names: "<uuid>.<extension>", "<uuid>-thumb.jpg", and their ".<name>.part" while written.
bool is_upload_name(std::string_view name) {
    // Drops the leading dot and the five characters of ".part", six in all, so a part is judged by
    // the name it would have had.
    if (name.starts_with('.') && name.ends_with(".part")) name = name.substr(1, name.size() - 6);
    return starts_with_uuid(name) && (name.size() == 36 || name[36] == '.' || name.substr(36) == "-thumb.jpg");
}

bool is_part(std::string_view name) { return name.starts_with('.') && name.ends_with(".part"); }

// Pairs of owner folder and file name. Any database error ends the read with that error, since a
// partial set would make named files look like leftovers.
Result<std::set<std::pair<std::string, std::string>>> named_files(const db::Connection& conn) {
    auto stmt = conn.prepare(
        "SELECT entity_type, filename FROM attachments UNION ALL "
        "SELECT entity_type, thumbnail_filename FROM attachments WHERE thumbnail_filename IS NOT NULL");
    if (!stmt) return forward_error(stmt);
    std::set<std::pair<std::string, std::string>> names;
    for (;;) {
        auto more = stmt->step();
        if (!more) return forward_error(more);
        if (!*more) break;
        auto owner = stmt->get_text(0);
        auto file = stmt->get_text(1);
        if (!owner) return forward_error(owner);
        if (!file) return forward_error(file);
        names.emplace(std::move(*owner), std::move(*file));
    }
    return names;
}

}  // namespace

Result<std::uint64_t> remove_leftover_files(const db::Connection& conn, const fs::path& folder) {
    // Held in `alone` until the function returns, so it covers the deletions too.
    auto alone = FolderLock::exclusive_now(folder);
    if (!alone) return std::uint64_t{0};
    auto named = named_files(conn);
    if (!named) return forward_error(named);

    std::uint64_t removed = 0;
    std::error_code ec;
    for (const auto& owner : fs::directory_iterator(folder, ec)) {
        // is_directory follows links, so the separate link test keeps the sweep from descending
        // into a folder elsewhere.
        if (!owner.is_directory(ec) || owner.is_symlink(ec)) continue;
        const std::string owner_name = owner.path().filename().string();
        for (const auto& file : fs::directory_iterator(owner.path(), ec)) {
            const std::string name = file.path().filename().string();
            if (!file.is_regular_file(ec) || file.is_symlink(ec) || !is_upload_name(name)) continue;
            // A part goes even if a row names it; a finished file goes only without a row under
            // the same owner.
            if (!is_part(name) && named->contains({owner_name, name})) continue;
            if (fs::remove(file.path(), ec)) ++removed;
        }
    }
    return removed;
}

}  // namespace fennmoor::attachments
