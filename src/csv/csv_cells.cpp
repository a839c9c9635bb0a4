#include "csv/csv_cells.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "text/decimal.hpp"

namespace fennmoor::csv {
namespace {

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

// The bytes that end a cell or a line unless the cell is quoted, as a table: the test runs once per
// byte of every text cell.
constexpr std::array<bool, 256> kBreaksCell = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {',', '"', '\n', '\r'}) table[c] = true;
    return table;
}();

bool needs_quotes(std::string_view text) {
    for (const unsigned char c : text) {
        if (kBreaksCell[c]) return true;
    }
    return false;
}

void append_text(std::string_view text, std::string& out) {
    if (text.empty()) return;
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t': append_quoted("'", text, out); return;
        default: break;
    }
    if (needs_quotes(text))
        append_quoted("", text, out);
    else
        out += text;
}

void append_real(double value, std::string& out) {
    // SQLite keeps infinities (1e999 reads as one); they are written as its shell writes them.
    if (std::isinf(value)) {
        out += value < 0 ? "-Inf" : "Inf";
        return;
    }
    const auto start = out.size();
    text::append_plain_decimal(value, out);
    if (std::string_view(out).substr(start).find('.') == std::string_view::npos) out += ".0";
}

void append_integer(std::int64_t value, std::string& out) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

}  // namespace

void append_row(const db::Statement& row, std::string& out) {
    sqlite3_stmt* stmt = row.raw();
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        if (i > 0) out += ',';
        // One call into the statement per cell instead of one for its type and more for its
        // contents. The value is the statement's own (unprotected): it is read here, on the thread
        // that holds the connection, before the next step.
        sqlite3_value* cell = sqlite3_column_value(stmt, i);
        switch (sqlite3_value_type(cell)) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER: append_integer(sqlite3_value_int64(cell), out); break;
            case SQLITE_FLOAT: append_real(sqlite3_value_double(cell), out); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
                append_text(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(cell))), out);
                break;
            }
            default: out += "<blob>"; break;
        }
    }
    out += '\n';
}

}  // namespace fennmoor::csv
