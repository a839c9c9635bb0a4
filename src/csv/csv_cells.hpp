#pragma once
// One result row as one line of a CSV file that spreadsheets open safely.
#include <string>

#include "db/statement.hpp"

namespace fennmoor::csv {

// Appends every column of the current row as a cell, by the value's storage class, the cells
// joined by "," and ended by a line feed:
// - NULL and the empty text: an empty cell; an integer: its decimal digits; a blob: "<blob>";
// - a real: its shortest positional digits (text::plain_decimal), ".0" after a whole number;
// - a text that a spreadsheet would run as a formula (first character "=", "+", "-", "@" or a
//   tab): an apostrophe in front, always quoted; another text is quoted when it holds a comma,
//   a double quote or a line break. Inside quotes a double quote is doubled.
void append_row(const db::Statement& row, std::string& out);

}  // namespace fennmoor::csv
