#pragma once
#include <string>
#include <string_view>

namespace fennmoor::attachments {

// The media type for a file name extension (without its dot), matched without regard to case;
// "application/octet-stream" for an empty or unknown one.
std::string media_type_for_extension(std::string_view extension);

}  // namespace fennmoor::attachments
