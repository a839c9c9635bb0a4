#pragma once
// A picked file's bytes as the page reads them: UTF-8 text when they are that, else Windows-1252
// (what many banks still export), never text with a character silently replaced. Bytes that
// are text in neither (a byte the code page leaves undefined, or a NUL, which no text file holds
// and which every UTF-16 file does) give no text but the line that shows it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ipc/record.hpp"

namespace fennmoor::shell {

FENNMOOR_RECORD(TextFileRead,
    (std::optional<std::string>, text),
    (std::optional<std::string>, encoding),
    (std::optional<std::int64_t>, unreadable_line));

TextFileRead read_text(std::string_view bytes);

}  // namespace fennmoor::shell
