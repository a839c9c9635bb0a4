/*
 * Converts tag lists to one comma-joined text and back. Both readers, the list and the JSON array,
 * go through for_each_tag, so they agree on which pieces count as tags and in what order.
 */
#include "models/journal.hpp"

#include <algorithm>
#include <utility>

#include "ipc/json_text.hpp"
#include "text/unicode.hpp"
#include "text/white_space.hpp"

namespace fennmoor::models::journal {

std::string normalize_tags(const std::vector<std::string>& tags) {
    std::vector<std::string> cleaned;
    cleaned.reserve(tags.size());
    for (const auto& tag : tags) {
        auto lowered = text::to_lower(text::trim_white_space(tag));
        if (!lowered.empty()) cleaned.push_back(std::move(lowered));
    }
    // std::string compares as unsigned bytes (char_traits<char>::compare is memcmp), which is
    // UTF-8 code point order.
    std::stable_sort(cleaned.begin(), cleaned.end());
    // std::unique drops only neighbouring repeats, so the sort must come first: " Pump", "ash",
    // "pump" ends as "ash,pump".
    cleaned.erase(std::unique(cleaned.begin(), cleaned.end()), cleaned.end());

    std::string stored;
    for (const auto& tag : cleaned) {
        if (!stored.empty()) stored += ',';
        stored += tag;
    }
    return stored;
}

namespace {

// Calls take(piece) for each tag of the stored text, in order.
template <class Take>
void for_each_tag(std::string_view stored, Take&& take) {
    while (true) {
        const auto comma = stored.find(',');
        const auto piece = text::trim_white_space(stored.substr(0, comma));
        if (!piece.empty()) take(piece);
        // With no comma left, substr(0, npos) has already taken the whole rest, so empty text ends
        // after one pass.
        if (comma == std::string_view::npos) break;
        stored.remove_prefix(comma + 1);
    }
}

}  // namespace

std::vector<std::string> split_tags(std::string_view stored) {
    std::vector<std::string> tags;
    for_each_tag(stored, [&](std::string_view tag) { tags.emplace_back(tag); });
    return tags;
}

void append_tags_json(std::string& out, std::string_view stored) {
    char open = '[';
    for_each_tag(stored, [&](std::string_view tag) {
        // The first tag is preceded by "[" and later ones by ","; if no tag comes, open is still
        // "[" after the loop and the result is "[]".
        out += std::exchange(open, ',');
        ipc::append_json_string(out, tag);
    });
    if (open == '[') out += '[';
    out += ']';
}

}  // namespace fennmoor::models::journal
