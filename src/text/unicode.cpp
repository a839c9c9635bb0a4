/*
 * Decodes, classifies and case-maps UTF-8 text through ICU. The case functions convert to ICU's
 * UTF-16 string and back, and their rules do not depend on the machine's language. Lengths pass
 * through 32-bit integers, so a text must stay below 2 GiB.
 */
#include "text/unicode.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace fennmoor::text {

namespace detail {

char32_t next_char(std::string_view text, std::size_t& offset) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    auto i = static_cast<std::int32_t>(offset);
    UChar32 c = 0;
    // Moves `i` past the character or the ill-formed bytes, and makes `c` negative for the latter.
    // It reads a byte before any length check, so `offset` must be inside the text.
    U8_NEXT(bytes, i, length, c);  // NOLINT(bugprone-inc-dec-in-conditions): inside ICU's macro
    offset = static_cast<std::size_t>(i);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

}  // namespace detail

bool is_alphanumeric(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
    const auto category = u_charType(cp);
    // Adds numbers that are not Alphabetic: "7" is Nd, "½" is No.
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

std::string to_lower(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::string out;
    unicode.toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string fold_case(std::string_view text) {
    // Text that is all ASCII folds to its ASCII lower case; ICU is only asked for the rest, since
    // substring searches fold every row they scan.
    std::string out(text);
    bool ascii = true;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (ascii) return out;
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    // The loop may have lowered some letters before it met a non-ASCII byte, so this half-folded
    // copy is dropped and ICU folds the original.
    out.clear();
    unicode.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(out);
    return out;
}

}  // namespace fennmoor::text
