#pragma once
// Unicode character properties and case mapping (ICU), for the rules that must treat every
// script alike: tag normalisation, the search-word rule and case-blind substring matching. White space is
// text/white_space.hpp.
#include <string>
#include <string_view>

namespace fennmoor::text {

// Letters and digits in Unicode's sense: Alphabetic, or general category Nd, Nl or No.
bool is_alphanumeric(char32_t c);

// Full Unicode lower-casing, without any language's tailoring (final sigma included).
std::string to_lower(std::string_view text);

// Full Unicode case folding (CaseFolding.txt, status C and F), without any language's tailoring:
// the form in which two texts that differ only in case are equal ("Straße", "STRASSE" → "strasse").
std::string fold_case(std::string_view text);

// Calls `visit(code_point, bytes)` for each character of `text`; an invalid byte sequence is
// visited as U+FFFD with its own bytes.
template <class Visit>
void for_each_char(std::string_view text, Visit&& visit);

namespace detail {
// Decodes the character at `offset`, advancing it; U+FFFD for an invalid sequence.
char32_t next_char(std::string_view text, std::size_t& offset);
}  // namespace detail

template <class Visit>
void for_each_char(std::string_view text, Visit&& visit) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        const char32_t c = detail::next_char(text, offset);
        visit(c, text.substr(start, offset - start));
    }
}

}  // namespace fennmoor::text
