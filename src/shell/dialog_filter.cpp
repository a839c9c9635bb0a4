/*
 * Builds the glob one character at a time, bracketing ASCII letters in both cases and glob
 * characters alone, and copying the rest.
 */
#include "shell/dialog_filter.hpp"

namespace fennmoor::shell {

std::string case_insensitive_glob(std::string_view extension) {
    while (extension.starts_with('.')) extension.remove_prefix(1);
    // Leading dots are gone by now, so ".*" also means every file.
    if (extension == "*") return "*";
    std::string pattern = "*.";
    for (char c : extension) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        if (lower || upper) {
            const char l = lower ? c : static_cast<char>(c - 'A' + 'a');
            pattern += '[';
            pattern += l;
            pattern += static_cast<char>(l - 'a' + 'A');
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            // Taken literally, never as a pattern of its own.
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            // Digits and non-ASCII bytes land here: "mp3" gives "*.[mM][pP]3".
            pattern += c;
        }
    }
    return pattern;
}

}  // namespace fennmoor::shell
