#pragma once
// Numbers as decimal text: plain text for files and settings that people read (never an exponent),
// and the fewest digits of a number as people type them, for every writer of numbers.
#include <cstdint>
#include <optional>
#include <string>

namespace fennmoor::text {

// A number as people type them (an amount, a weight), as the whole number of its fewest fraction
// digits: |value| = whole / 10^fraction_digits. Finding it costs a few multiplications where the
// general shortest-digits conversion costs hundreds of steps. None for a number that is not finite,
// not below 2^50 or that needs more than 15 fraction digits: the general conversion serves those.
struct ScaledDecimal {
    std::uint64_t whole;
    int fraction_digits;
};
std::optional<ScaledDecimal> scaled_decimal(double value);

// The shortest positional text that reads back as the same finite double, without a fractional
// part when the number is whole: 300 → "300", 0.5 → "0.5", 1e21 → "1000000000000000000000".
std::string plain_decimal(double value);
// The same text appended to `out`, for writers that build one long text.
void append_plain_decimal(double value, std::string& out);

}  // namespace fennmoor::text
