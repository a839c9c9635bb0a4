#pragma once
#include <string>
#include <string_view>

namespace fennmoor::shell {

// The file-name pattern that a dialog filter uses for one extension, matching it in any case:
// GTK 3 matches file-filter globs case-sensitively on Linux, so each letter becomes a bracket of
// both cases ("jpg" -> "*.[jJ][pP][gG]"). "*" stands for every file.
std::string case_insensitive_glob(std::string_view extension);

}  // namespace fennmoor::shell
