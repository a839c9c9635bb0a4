// Repairing text that should be UTF-8, and writing it as a JSON string: runs are scanned eight
// bytes at a time, so every case is also tried at each position of a longer text, where it meets
// the scan's word boundaries.
#include <gtest/gtest.h>

#include <string>

#include "ipc/json_text.hpp"
#include "text/utf8.hpp"

namespace fennmoor::text {
namespace {

// The rule as first written, one sequence at a time.
std::string repaired_step_by_step(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto step = utf8_step(bytes, i);
        out += step.valid ? std::string(bytes.substr(i, step.length)) : std::string("\xEF\xBF\xBD");
        i += step.length;
    }
    return out;
}

// Each ASCII byte written as a string of its own, which no word scan reaches; the rest as it is.
std::string json_step_by_step(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : repaired_step_by_step(bytes)) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += c;
            continue;
        }
        const auto one = ipc::to_json_text(std::string(1, c));
        out += one.substr(1, one.size() - 2);
    }
    return out + "\"";
}

// Valid sequences of each length, sequences cut off or overlong, surrogates, bytes beyond
// U+10FFFF, stray continuation bytes, and the bytes a JSON string escapes.
const std::string kPieces[] = {
    "a",        "\x7f", "caf\xc3\xa9",  "\xe2\x9c\x93",       "\xf0\x9f\x8c\xb1", "\xff",
    "\xe2\x9c", "\xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80",   "\xc0\xaf",         "\x80\x80",
    "\"",       "\\",   "\n\t\r\b\f",   std::string("\0", 1), "\x01\x1f",         "/",
};

TEST(Utf8, RepairAndJsonStringsMatchTheStepByStepRulesAtEveryPosition) {
    for (const auto& piece : kPieces) {
        for (std::size_t before = 0; before <= 17; ++before) {
            for (std::size_t after : {0, 1, 7, 8, 9}) {
                const std::string text = std::string(before, 'x') + piece + std::string(after, 'y');
                SCOPED_TRACE(testing::PrintToString(text));
                EXPECT_EQ(lossy_utf8(text), repaired_step_by_step(text));
                EXPECT_EQ(valid_utf8_prefix(text) == text.size(), repaired_step_by_step(text) == text);
                EXPECT_EQ(ipc::to_json_text(text), json_step_by_step(text));
            }
        }
    }
}

TEST(Utf8, TheValidPrefixEndsAtTheFirstInvalidSequence) {
    EXPECT_EQ(valid_utf8_prefix(""), 0u);
    EXPECT_EQ(valid_utf8_prefix("plain ascii text, longer than a word"), 36u);
    EXPECT_EQ(valid_utf8_prefix("caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8c\xb1"), 14u);
    EXPECT_EQ(valid_utf8_prefix("eight by\xfftes"), 8u);
    EXPECT_EQ(valid_utf8_prefix("cut \xe2\x9c"), 4u);
}

}  // namespace
}  // namespace fennmoor::text
