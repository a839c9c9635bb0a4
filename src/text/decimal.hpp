#pragma once
// Numbers as plain decimal text for files and settings that people read: never an exponent.
#include <string>

namespace fennmoor::text {

// The shortest positional text that reads back as the same finite double, without a fractional
// part when the number is whole: 300 → "300", 0.5 → "0.5", 1e21 → "1000000000000000000000".
std::string plain_decimal(double value);
// The same text appended to `out`, for writers that build one long text.
void append_plain_decimal(double value, std::string& out);

}  // namespace fennmoor::text
