#include "commands/csv_cells.hpp"

#include <cmath>
#include <string_view>

#include "text/decimal.hpp"

namespace fennmoor::commands::csv {
namespace {

void append_quoted(std::string_view prefix, std::string_view text, std::string& out) {
    out += '"';
    out += prefix;
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void append_text(std::string_view text, std::string& out) {
    if (text.empty()) return;
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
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
    const std::string digits = text::plain_decimal(value);
    out += digits;
    if (digits.find_first_of(".eE") == std::string::npos) out += ".0";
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
                out += std::to_string(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                append_real(sqlite3_column_double(stmt, i), out);
                break;
            case SQLITE_TEXT:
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
