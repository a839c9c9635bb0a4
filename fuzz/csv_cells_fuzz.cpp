// The CSV cell writer on one row of any values, read back by a plain RFC 4180 reader: the line
// holds exactly the row's cells, each as its storage class says (a formula-like text behind an
// apostrophe, a real that reads back as the same number).
//
// One input is a row: cells separated by the byte 0x1F. A cell's first byte gives its storage
// class: 'n' NULL, 'i' an integer, 'r' a real (each written in digits, or as 8 raw bytes when the
// digits do not read), 'b' a blob, 't' a text; a cell that opens with any other byte is a text.
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_cells.hpp"
#include "db/handle.hpp"

namespace {

using namespace fennmoor;

// The split is made before a cell is decoded, so no cell can hold this byte, not even among the
// raw bytes of a number.
constexpr char kCellSeparator = '\x1F';
// Cells past this many in one input are dropped, which bounds the parameters of the statement
// built from them.
constexpr std::size_t kMaxCells = 64;

// The value that goes into SQLite and that the CSV text is later checked against. `kind` says
// which of the other fields counts; `bytes` is a view into the fuzzer's input and owns nothing.
struct Cell {
    enum class Class { Null, Integer, Real, Text, Blob } kind;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;
};

// Takes the digits only when they are read to the end; otherwise up to the first 8 bytes are
// copied over the value. That lets an input reach bit patterns such as NaN payloads. "12" gives
// 12; "12x" as an integer gives 0x783231 on a little-endian machine; nothing at all gives 0.
template <class T>
T from_bytes_or_digits(std::string_view digits) {
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc() && end == digits.data() + digits.size()) return value;
    std::memcpy(&value, digits.data(), std::min(sizeof value, digits.size()));
    return value;
}

// Any bytes make a cell, so no input is refused. What follows 'n' is ignored.
Cell read_cell(std::string_view text) {
    // `bytes` keeps a null pointer here, which SQLite binds as NULL rather than as an empty text;
    // both are expected as an empty field.
    if (text.empty()) return {Cell::Class::Text};
    const auto rest = text.substr(1);
    switch (text.front()) {
        case 'n': return {Cell::Class::Null};
        case 'i': return {Cell::Class::Integer, from_bytes_or_digits<std::int64_t>(rest)};
        case 'r': return {Cell::Class::Real, 0, from_bytes_or_digits<double>(rest)};
        case 'b': return {Cell::Class::Blob, 0, 0, rest};
        case 't': return {Cell::Class::Text, 0, 0, rest};
        // The first byte belongs to the text here, so "=1+1" arrives whole as a formula-like text.
        default: return {Cell::Class::Text, 0, 0, text};
    }
}

[[noreturn]] void stop(const std::string& why, std::string_view line) {
    std::fprintf(stderr, "csv_cells fuzzer: %s\nline: %.*s\n", why.c_str(), static_cast<int>(line.size()), line.data());
    std::abort();
}

struct ReadCell {
    std::string text;
    // Kept apart because the quotes are stripped from `text`, and check_cell requires them around
    // a formula-like text.
    bool quoted = false;
};

// RFC 4180 fields of one record that ends with its line feed; none when the text is no such record.
std::optional<std::vector<ReadCell>> read_line(std::string_view line) {
    if (line.empty() || line.back() != '\n') return std::nullopt;
    line.remove_suffix(1);
    std::vector<ReadCell> cells(1);
    std::size_t at = 0;
    // `at` may equal the size: after a last comma one more, empty field is still due. "a," gives
    // two cells, and a bare line feed gives one empty cell.
    while (at <= line.size()) {
        auto& cell = cells.back();
        if (at < line.size() && line[at] == '"') {
            cell.quoted = true;
            ++at;
            for (;;) {
                if (at >= line.size()) return std::nullopt;  // no closing quote
                if (line[at] == '"') {
                    // A doubled quote stands for one quote inside the field; a single one closes
                    // it. So "b""c" in quotes reads as b"c.
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        cell.text += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                cell.text += line[at++];
            }
            if (at == line.size()) break;
            if (line[at] != ',') return std::nullopt;  // text after the closing quote
            ++at;
            cells.emplace_back();
            continue;
        }
        const auto comma = line.find(',', at);
        const auto field = line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
        // Quotes and line breaks are accepted only inside a quoted field, so a writer that forgets
        // to quote them is caught here.
        if (field.find_first_of("\"\r\n") != std::string_view::npos) return std::nullopt;
        cell.text = field;
        if (comma == std::string_view::npos) break;
        at = comma + 1;
        cells.emplace_back();
    }
    return cells;
}

// Looks at the first byte only, and is asked only about Text cells: the integer -5 must stay a
// plain -5, while the text "-5" needs its apostrophe.
bool reads_as_formula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t").find(text.front()) != std::string_view::npos;
}

void check_cell(const Cell& cell, const ReadCell& read, std::string_view line) {
    switch (cell.kind) {
        case Cell::Class::Null:
            if (!read.text.empty()) stop("NULL is not an empty cell", line);
            return;
        case Cell::Class::Integer:
            if (read.text != std::to_string(cell.integer)) stop("integer cell " + read.text, line);
            return;
        case Cell::Class::Real: {
            if (std::isnan(cell.real)) {  // SQLite stores NaN as NULL
                if (!read.text.empty()) stop("NaN is not an empty cell", line);
                return;
            }
            if (std::isinf(cell.real)) {
                if (read.text != (cell.real < 0 ? "-Inf" : "Inf")) stop("infinity cell " + read.text, line);
                return;
            }
            double back = 0;
            const auto [end, error] = std::from_chars(read.text.data(), read.text.data() + read.text.size(), back);
            // The text must be read to its end, give back an equal double, and have a decimal
            // point and no exponent. So 1e300 has to be written out in full digits, and 2 as
            // something like 2.0.
            if (error != std::errc() || end != read.text.data() + read.text.size() || back != cell.real ||
                read.text.find('.') == std::string::npos || read.text.find_first_of("eE") != std::string::npos) {
                stop("real cell " + read.text, line);
            }
            return;
        }
        case Cell::Class::Blob:
            if (read.text != "<blob>") stop("blob cell " + read.text, line);
            return;
        case Cell::Class::Text:
            if (reads_as_formula(cell.bytes)) {
                if (!read.quoted || read.text != "'" + std::string(cell.bytes)) stop("formula cell " + read.text, line);
            } else if (read.text != cell.bytes) {
                stop("text cell " + read.text, line);
            }
            return;
    }
}

// One in-memory database serves every input. It needs no tables, since the statement selects
// nothing but its own parameters.
db::Connection& connection() {
    static auto conn = [] {
        auto opened = db::Connection::open(":memory:");
        if (!opened) std::abort();
        return std::move(*opened);
    }();
    return conn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<Cell> cells;
    // Runs at least once, so even an empty input gives one cell and the SELECT below always has a
    // column. A separator at the very end adds an empty cell.
    while (cells.size() < kMaxCells) {
        const auto end = input.find(kCellSeparator);
        cells.push_back(read_cell(input.substr(0, end)));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }

    std::string sql = "SELECT ";
    // SQLite numbers parameters from 1; three cells give "SELECT ?1, ?2, ?3", matching the i + 1
    // used for binding.
    for (std::size_t i = 1; i <= cells.size(); ++i) sql += (i > 1 ? ", ?" : "?") + std::to_string(i);
    auto stmt = connection().prepare(sql);
    if (!stmt) std::abort();
    sqlite3_stmt* raw = stmt->raw();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int at = static_cast<int>(i + 1);
        const auto& cell = cells[i];
        const auto length = static_cast<int>(cell.bytes.size());
        switch (cell.kind) {
            case Cell::Class::Null: sqlite3_bind_null(raw, at); break;
            case Cell::Class::Integer: sqlite3_bind_int64(raw, at, cell.integer); break;
            case Cell::Class::Real: sqlite3_bind_double(raw, at, cell.real); break;
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the input must
            // outlive the statement; it does, as the statement is local to this call. The explicit
            // length keeps zero bytes within the text.
            case Cell::Class::Text: sqlite3_bind_text(raw, at, cell.bytes.data(), length, SQLITE_STATIC); break;
            case Cell::Class::Blob: sqlite3_bind_blob(raw, at, cell.bytes.data(), length, SQLITE_STATIC); break;
        }
    }
    auto row = stmt->step();
    // A SELECT without a table yields one row, and the statement must stand on it before its
    // columns can be read.
    if (!row || !*row) std::abort();

    std::string line;
    csv::append_row(*stmt, line);
    const auto read = read_line(line);
    if (!read) stop("the line is no CSV record", line);
    // Must come before the loop, which indexes the read cells by the position of the written ones.
    if (read->size() != cells.size()) stop("cell count " + std::to_string(read->size()), line);
    for (std::size_t i = 0; i < cells.size(); ++i) check_cell(cells[i], (*read)[i], line);
    return 0;
}
