#include "models/journal.hpp"

#include <algorithm>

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
    cleaned.erase(std::unique(cleaned.begin(), cleaned.end()), cleaned.end());

    std::string stored;
    for (const auto& tag : cleaned) {
        if (!stored.empty()) stored += ',';
        stored += tag;
    }
    return stored;
}

std::vector<std::string> split_tags(std::string_view stored) {
    std::vector<std::string> tags;
    while (true) {
        const auto comma = stored.find(',');
        const auto piece = text::trim_white_space(stored.substr(0, comma));
        if (!piece.empty()) tags.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        stored.remove_prefix(comma + 1);
    }
    return tags;
}

}  // namespace fennmoor::models::journal
