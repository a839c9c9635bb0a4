#pragma once
// A command's plain arguments, built from its keys' kinds alone: every key and field filled as
// the page fills it, ids naming the first row of their table. A command added to the table gets
// its plain arguments without a line here changing; a kind with no plain value is reported.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ipc/dispatch.hpp"
#include "ipc/json.hpp"

namespace fennmoor::tools {

// The date every date field holds, and its year: the year and the day the reads ask for.
inline constexpr std::string_view kPlainDate = "2025-07-15";
inline constexpr std::int64_t kPlainYear = 2025;

// Texts the core checks, by key: the first is sent, and each other one also, as cases of their
// own (an ingredient from the freezer deducts from other rows than one from the pantry).
extern const std::map<std::string_view, std::vector<std::string_view>> kCheckedTexts;

// A text the core does not check: each call sends its own (with_free_texts), so that a second
// insert meets no unique key of the first (a variety of one year, a crop's name and variety).
extern const std::string kFreeText;

// Where the arguments that name a file or a folder point.
struct PlainPlaces {
    std::filesystem::path source_file;
    std::filesystem::path folder;
};

struct PlainBody {
    ipc::Json json;
    // The places of its numbers (an upsert's null id among them).
    std::vector<ipc::Json::json_pointer> numbers;
    // The places of its flags, each sent true.
    std::vector<ipc::Json::json_pointer> flags;
    // The places of its checked texts, each with one of their other values.
    std::vector<std::pair<ipc::Json::json_pointer, std::string_view>> other_texts;
    // The keys that no plain value could be built for.
    std::vector<std::string> unbuilt;
};

PlainBody plain_body(const ipc::Command& command, const PlainPlaces& places);

// `body` with each free text in it replaced by what `text()` gives.
template <class Text>
std::string with_free_texts(std::string body, Text text) {
    static const std::string quoted = ipc::dump_json(ipc::Json(kFreeText));
    for (auto at = body.find(quoted); at != std::string::npos; at = body.find(quoted, at))
        body.replace(at, quoted.size(), text());
    return body;
}

}  // namespace fennmoor::tools
