/*
 * Turns the current row of a prepared SQLite statement into one CSV line at the end of a caller's
 * string. The append_row function picks a writer by each value's storage class, and every writer
 * only appends, so earlier lines in the string stay as they are. Stepping the statement and
 * writing the header are left to the caller.
 */
#include "commands/csv_cells.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "text/decimal.hpp"

namespace fennmoor::commands::csv {
namespace {

// Doubles each quote inside the text, so a"b becomes "a""b". The prefix goes in unescaped and so
// must hold no double quote.
void append_quoted(std::string_view prefix, std::string_view text, std::string& out) {
    out += '"';
    out += prefix;
    // Each run up to a double quote goes in whole; the quote itself is written twice.
    for (auto quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        out += text.substr(0, quote + 1);
        out += '"';
        text.remove_prefix(quote + 1);
    }
    out += text;
    out += '"';
}

void append_text(std::string_view text, std::string& out) {
    // Empty text leaves the cell blank, just as NULL does, and front() needs at least one
    // character.
    if (text.empty()) return;
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
            // A spreadsheet could run such a cell as a formula; the apostrophe makes it text, so
            // =1+2 is written as "'=1+2".
            append_quoted("'", text, out);
            return;
        default:
            break;
    }
    if (text.find_first_of(",\"\n\r") != std::string_view::npos) append_quoted("", text, out);
    else out += text;
}

void append_real(double value, std::string& out) {
    // SQLite keeps infinities (1e999 reads as one); they are written as its shell writes them.
    if (std::isinf(value)) {
        out += value < 0 ? "-Inf" : "Inf";
        return;
    }
    const auto start = out.size();
    text::append_plain_decimal(value, out);
    // Only the part added here is searched, since a dot in an earlier cell would hide a missing
    // one; 3 becomes 3.0 and still reads as a real.
    if (std::string_view(out).substr(start).find('.') == std::string_view::npos) out += ".0";
}

void append_integer(std::int64_t value, std::string& out) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars always has room.
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

}  // namespace

void append_row(const db::Statement& row, std::string& out) {
    sqlite3_stmt* stmt = row.raw();
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        if (i > 0) out += ',';
        switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                append_integer(sqlite3_column_int64(stmt, i), out);
                break;
            case SQLITE_FLOAT:
                append_real(sqlite3_column_double(stmt, i), out);
                break;
            case SQLITE_TEXT:
                // The length comes from SQLite, not from a terminator, so text with a NUL inside
                // is kept whole.
                append_text(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))),
                            out);
                break;
            default:
                out += "<blob>";
                break;
        }
    }
    out += '\n';
}

}  // namespace fennmoor::commands::csv
