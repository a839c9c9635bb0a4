#pragma once
// The fuzzer's calls may write only inside its own temporary folder. Commands whose arguments
// name a folder or a source file take any absolute path by design (the folder or file the user
// picked), so those arguments are replaced before the call; every other byte of every call
// reaches the command's argument reading as fuzzed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fennmoor::fuzz {

struct PinnedPlaces {
    std::filesystem::path root;  // the fuzzer's temporary folder: nothing is written outside it
    std::filesystem::path attachments;
    std::filesystem::path exports;  // every export's targetDir
    std::filesystem::path backups;  // every backup folder, given or stored
    std::filesystem::path sources;  // upload sources: a fixture copied under the fuzzed file name
};

// The body to send for `command`: unchanged for commands without path arguments; for those with
// them, the parsed body with each path argument replaced. None when the call is to be skipped:
// such a command's body is no JSON object, or an entity type would name a folder outside `root`.
std::optional<std::string> pin_paths(std::string_view command, std::string_view body, const PinnedPlaces& places);

// Whether a successful upload's reply names a file inside the attachments folder.
bool stored_inside(std::string_view upload_reply, const PinnedPlaces& places);

}  // namespace fennmoor::fuzz
