#include "pinned_paths.hpp"

#include <algorithm>
#include <array>
#include <fstream>

#include "ipc/json.hpp"

namespace fennmoor::fuzz {
namespace {

namespace fs = std::filesystem;

bool is_inside(const fs::path& path, const fs::path& folder) {
    const auto relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// The parsed body without any member named `key` (a reader might take the first of repeated
// names or the last), then `key` set to `value`.
ipc::Json replaced(const ipc::Json& body, std::string_view key, const ipc::Json& value) {
    ipc::Json out = ipc::Json::object();
    for (const auto& [name, member] : body.items()) {
        if (name != key) out[name] = member;
    }
    out[std::string(key)] = value;
    return out;
}

// The fuzzed source's last name, when it is one a file could have; the extension rule reads it.
std::optional<std::string> plain_file_name(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > 200 || name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

// The upload's source: one of the fixtures in `sources`, copied under the fuzzed name.
std::string source_for(const std::string& fuzzed, const PinnedPlaces& places) {
    static constexpr std::array kFixtures = {"fixture.png", "fixture.jpg", "fixture.gif", "fixture.webp",
                                             "fixture.txt"};
    const auto name = plain_file_name(fuzzed);
    if (!name) return (places.sources / "missing").string();
    const auto fixture = places.sources / kFixtures[name->size() % kFixtures.size()];
    const auto copy = places.root / "upload-source" / *name;
    std::error_code ec;
    fs::create_directories(copy.parent_path(), ec);
    fs::copy_file(fixture, copy, fs::copy_options::overwrite_existing, ec);
    return copy.string();
}

}  // namespace

std::optional<std::string> pin_paths(std::string_view command, std::string_view body, const PinnedPlaces& places) {
    const bool export_csv = command == "export_dataset_csv";
    const bool backup = command == "run_backup" || command == "set_backup_folder";
    const bool upload = command == "upload_attachment";
    if (!export_csv && !backup && !upload) return std::string(body);

    auto parsed = ipc::parse_json(body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    if (export_csv) return ipc::dump_json(replaced(*parsed, "targetDir", places.exports.string()));
    if (backup) return ipc::dump_json(replaced(*parsed, "folder", places.backups.string()));

    // The entity type names a folder under the attachments folder; refusing a name that leaves it
    // is the command's own rule and stays fuzzed, as long as no name can reach past `root`.
    const std::string* source = nullptr;
    for (const auto& [name, member] : parsed->items()) {
        if (!member.is_string()) continue;
        const auto& text = member.get_ref<const std::string&>();
        if (name == "entityType" &&
            (text.find('\0') != std::string::npos || !is_inside(places.attachments / text, places.root))) {
            return std::nullopt;
        }
        if (name == "sourcePath" && !source) source = &text;
    }
    // A source that is no text names no file; its refusal stays fuzzed. The body goes as parsed
    // here, so the command cannot read it differently.
    if (!source) return ipc::dump_json(*parsed);
    return ipc::dump_json(replaced(*parsed, "sourcePath", source_for(*source, places)));
}

bool stored_inside(std::string_view upload_reply, const PinnedPlaces& places) {
    const auto reply = ipc::parse_json(upload_reply);
    if (!reply || !reply->is_object()) return false;
    for (const auto& [name, path] : reply->items()) {
        if ((name != "file_path" && name != "thumbnail_path") || path.is_null()) continue;
        if (!path.is_string() || !is_inside(path.get<std::string>(), places.attachments)) return false;
    }
    return true;
}

}  // namespace fennmoor::fuzz
