#include "commands/attachment.hpp"

#include <algorithm>

#include "app_dir.hpp"
#include "attachments/folder_lock.hpp"
#include "attachments/image_codec.hpp"
#include "attachments/media_types.hpp"
#include "attachments/source_file.hpp"
#include "attachments/written_files.hpp"
#include "db/query.hpp"
#include "freed_memory.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"
#include "uuid.hpp"

namespace fennmoor::commands::attachment {
namespace {

namespace fs = std::filesystem;

std::string path_text(const fs::path& path) { return text::lossy_utf8(path.native()); }

// The source name's extension: after the last dot, lower-cased; none without a dot or when the
// only dot opens the name (".jpg"); empty when the name ends in a dot.
std::optional<std::string> extension_of(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name == "..") return std::nullopt;
    return text::to_lower(std::string_view(name).substr(dot + 1));
}

bool is_image_extension_png(const std::string& extension) {
    return extension == "png" || extension == "gif" || extension == "webp";
}

struct StoredImage {
    std::string thumbnail_filename;
    std::int64_t width;
    std::int64_t height;
};

// The upload's error for an image step that failed: a decode or a write fails alike whichever
// file was being written; the encoder's own failure is named by `encoder`.
AppError image_error(attachments::ImageFailure failure, const std::string& encoder) {
    using Step = attachments::ImageFailure::Step;
    switch (failure.step) {
        case Step::Decode: return AppError::other("image decode: " + failure.reason);
        case Step::Encode: return AppError::other(encoder + failure.reason);
        case Step::Write: break;
    }
    return std::move(*failure.write_error);
}

// Writes `image` to `destination` with `write` as it is decoded.
template <class Write>
Result<void> write_image(attachments::WrittenFiles& files, const fs::path& destination, const attachments::Image& image,
                         Write&& write, const std::string& encoder) {
    return files.write_with(destination, [&](const attachments::ByteSink& out) -> Result<void> {
        auto written = write(image, out);
        if (!written) return std::unexpected(image_error(std::move(written.error()), encoder));
        return {};
    });
}

// The full-size image first, released before the thumbnail, which decodes the source again at
// the scale it needs: a photo never stays decoded whole for the thumbnail's sake.
Result<StoredImage> store_image(attachments::WrittenFiles& files, int source_fd, const fs::path& destination,
                                const std::string& uuid, const std::string& extension) {
    // libvips's workers free their strips into per-thread heaps that glibc keeps for reuse; handing
    // the free pages back leaves the process about as small after an upload as before it.
    const struct ReturnFreedMemory {
        ~ReturnFreedMemory() { return_freed_memory(); }
    } on_return;
    int width = 0;
    int height = 0;
    {
        auto image = attachments::open_image(source_fd);
        if (!image) return std::unexpected(image_error(std::move(image.error()), ""));
        width = image->width();
        height = image->height();
        const auto written = is_image_extension_png(extension)
                                 ? write_image(files, destination, *image, attachments::write_png, "png encode: ")
                                 : write_image(files, destination, *image, attachments::write_jpeg, "jpeg encode: ");
        if (!written) return forward_error(written);
    }
    auto thumbnail = attachments::make_thumbnail(source_fd, width, height);
    if (!thumbnail) return std::unexpected(image_error(std::move(thumbnail.error()), "thumb encode: "));
    const auto thumbnail_filename = uuid + "-thumb.jpg";
    if (auto r = write_image(files, destination.parent_path() / thumbnail_filename, *thumbnail, attachments::write_jpeg,
                             "thumb encode: ");
        !r) {
        return forward_error(r);
    }
    return StoredImage{thumbnail_filename, width, height};
}

}  // namespace

bool is_plain_name(std::string_view entity_type) {
    if (entity_type.empty()) return false;
    return std::all_of(entity_type.begin(), entity_type.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

namespace {

// `base` joined with `name` as std::filesystem::path's operator/ joins them on POSIX, as text: a
// name that is absolute replaces the base, and one separator goes between unless the base is
// empty or ends in one. A list of attachments builds no path objects, which cost an allocation
// for every component.
void join_path_text(std::string& out, std::string_view base, std::string_view name) {
    if (name.starts_with('/')) {
        out.assign(name);
        return;
    }
    out.assign(base);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
}

// The text of the path `base` / `name`, with invalid UTF-8 replaced.
void set_path_text(std::string& out, std::string_view base, std::string_view name) {
    join_path_text(out, base, name);
    if (text::valid_utf8_prefix(out) != out.size()) out = text::lossy_utf8(out);
}

// The two paths of an attachment, under its owner's folder in `folder`.
void set_paths(const fs::path& folder, std::string_view entity_type, std::string_view filename,
               std::optional<std::string_view> thumbnail_filename, models::Attachment& a) {
    std::string owner;
    join_path_text(owner, folder.native(), entity_type);
    set_path_text(a.file_path, owner, filename);
    if (!thumbnail_filename) {
        a.thumbnail_path.reset();
        return;
    }
    if (!a.thumbnail_path) a.thumbnail_path.emplace();
    set_path_text(*a.thumbnail_path, owner, *thumbnail_filename);
}

// The paths alone, from the row's owner kind and file names: the list writes the other fields
// from the row.
Result<void> derive_paths(const fs::path& folder, const db::Statement& row, models::Attachment& a) {
    auto entity_type = row.get_text_view(db::column_of<models::Attachment>("entity_type"));
    if (!entity_type) return forward_error(entity_type);
    auto filename = row.get_text_view(db::column_of<models::Attachment>("filename"));
    if (!filename) return forward_error(filename);
    auto thumbnail_filename =
        row.get<std::optional<std::string_view>>(db::column_of<models::Attachment>("thumbnail_filename"));
    if (!thumbnail_filename) return forward_error(thumbnail_filename);
    set_paths(folder, *entity_type, *filename, *thumbnail_filename, a);
    return {};
}

// An attachment's row as every read takes it, its paths in the current attachments folder.
auto attachment_rows(const fs::path& folder) {
    return db::derived_by<models::Attachment>(
        [&folder](const db::Statement& row, models::Attachment& a) { return derive_paths(folder, row, a); });
}

}  // namespace

Result<std::optional<models::Attachment>> get_impl(const fs::path& folder, db::Connection& conn, std::int64_t id) {
    return db::query_optional(conn, db::select_by_id_sql<models::Attachment>(), attachment_rows(folder), id);
}

Result<models::Attachment> upload_impl(const fs::path& folder, const fs::path& database, db::Connection& conn,
                                       const std::string& entity_type, std::int64_t entity_id,
                                       const std::string& source_path) {
    auto source = attachments::SourceFile::open(source_path, database);
    if (!source) return forward_error(source);

    const auto last = fs::path(source_path).filename();
    const auto source_name = last.empty() || last == "." || last == ".." ? std::string("file") : path_text(last);
    const auto extension = extension_of(source_name);
    const auto mime_type = attachments::media_type_for_extension(extension.value_or(""));
    if (!mime_type.starts_with("image/") && source->size() > kFileLimitBytes) {
        return std::unexpected(AppError::other("file too large: " + std::to_string(source->size()) +
                                               " bytes, the limit for a file that is not an image is " +
                                               std::to_string(kFileLimitBytes >> 20) + " MiB"));
    }
    // Held until the row is written, so that another instance's start-up sweep leaves these files be.
    const auto uploading = attachments::FolderLock::shared(folder);

    const auto owner = folder / entity_type;
    std::error_code ec;
    if (!fs::exists(owner, ec)) {
        fs::create_directories(owner, ec);
        if (ec) return std::unexpected(AppError::io(ec));
    }
    auto uuid = random_uuid_v4();
    if (!uuid) return forward_error(uuid);
    const auto filename = *uuid + "." + extension.value_or("bin");
    const auto destination = owner / filename;

    attachments::WrittenFiles files;
    std::optional<StoredImage> image;
    if (mime_type.starts_with("image/")) {
        auto stored = store_image(files, source->fd(), destination, *uuid, extension.value_or(""));
        if (!stored) return forward_error(stored);
        image = std::move(*stored);
    } else if (auto r = files.copy(destination, source->fd()); !r) {
        return forward_error(r);
    }

    const auto size = fs::file_size(destination, ec);
    if (ec) return std::unexpected(AppError::io(ec));

    // id and created_at come from the insert; the paths from the read-back.
    const models::Attachment row{.id = 0,
                                 .entity_type = entity_type,
                                 .entity_id = entity_id,
                                 .filename = filename,
                                 .original_filename = source_name,
                                 .mime_type = mime_type,
                                 .size_bytes = static_cast<std::int64_t>(size),
                                 .thumbnail_filename = image ? std::optional(image->thumbnail_filename) : std::nullopt,
                                 .width = image ? std::optional(image->width) : std::nullopt,
                                 .height = image ? std::optional(image->height) : std::nullopt,
                                 .created_at = {},
                                 .file_path = {},
                                 .thumbnail_path = {}};
    auto inserted = db::insert_stored(conn, row);
    if (!inserted) return forward_error(inserted);

    auto stored = get_impl(folder, conn, *inserted);
    if (!stored) return forward_error(stored);
    if (!*stored) return std::unexpected(AppError::other("attachment missing after insert"));
    files.keep();
    return std::move(**stored);
}

Result<models::Attachment> upload_attachment(App& app, db::Db& db, const UploadAttachmentArgs& args) {
    if (!is_plain_name(args.entity_type)) {
        return std::unexpected(AppError::other("invalid entity type '" + shown_value(args.entity_type) +
                                               "' (expected ASCII letters a-z and A-Z, digits, '_' and '-' only)"));
    }
    auto folder = attachments_dir(app);
    if (!folder) return forward_error(folder);
    auto database = database_file(app);
    if (!database) return forward_error(database);
    return db.with_conn([&](db::Connection& conn) {
        return upload_impl(*folder, *database, conn, args.entity_type, args.entity_id, args.source_path);
    });
}

Result<ipc::Encoded<std::vector<models::Attachment>>> list_attachments(App& app, db::Db& db,
                                                                       const ListAttachmentsArgs& args) {
    auto folder = attachments_dir(app);
    if (!folder) return forward_error(folder);
    static const std::string sql =
        db::select_sql<models::Attachment>() + " WHERE entity_type = ?1 AND entity_id = ?2 ORDER BY created_at ASC";
    return db.with_conn([&](db::Connection& conn) {
        return db::query_json(conn, sql, attachment_rows(*folder), args.entity_type, args.entity_id);
    });
}

Result<void> delete_attachment(App& app, db::Db& db, const ipc::IdArgs& args) {
    auto folder = attachments_dir(app);
    if (!folder) return forward_error(folder);
    return db.with_conn([&](db::Connection& conn) -> Result<void> {
        auto existing = get_impl(*folder, conn, args.id);
        if (!existing) return forward_error(existing);
        // The row goes first: should its delete fail, the files it names are still there.
        if (auto r = db::delete_by_id<models::Attachment>(conn, args.id); !r) return r;
        if (!*existing) return {};

        // Only names that an upload could have written are removed, so a row edited by hand
        // cannot point the removal outside the attachments folder.
        const auto& a = **existing;
        auto is_file_name = [](const std::string& name) {
            return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
        };
        if (!is_plain_name(a.entity_type)) return {};
        const auto owner = *folder / a.entity_type;
        std::error_code ignored;
        if (is_file_name(a.filename)) fs::remove(owner / a.filename, ignored);
        if (a.thumbnail_filename && is_file_name(*a.thumbnail_filename))
            fs::remove(owner / *a.thumbnail_filename, ignored);
        return {};
    });
}

void register_commands(ipc::CommandTable& table) {
    table.add("upload_attachment", &upload_attachment);
    table.add("list_attachments", &list_attachments);
    table.add("delete_attachment", &delete_attachment);
}

}  // namespace fennmoor::commands::attachment
