/*
 * Writes the calls that pass through record_call to disk as seed files, sorted into one subfolder
 * per kind of input. The raw call is kept first; the body is then parsed, and its scalars, search
 * text and source image are kept where present. Nothing is written unless the environment names a
 * folder.
 */
#include "support/recorded_calls.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "ipc/json.hpp"

namespace fennmoor::testing {
namespace {

namespace fs = std::filesystem;

// Image sources larger than this would only slow the fuzzer's every pass over its seeds.
constexpr std::uintmax_t kMaxSourceBytes = 256 * 1024;

// An unset variable and an empty one both switch recording off.
std::optional<fs::path> record_folder() {
    const char* folder = std::getenv("FENNMOOR_RECORD_CALLS");
    if (!folder || !*folder) return std::nullopt;
    return fs::path(folder);
}

// One file per distinct content, named by its hash, so repeated calls keep one seed.
void keep(const fs::path& folder, std::string_view bytes) {
    // Errors are dropped on purpose of the flow: if the folder can't be made, the stream below
    // fails to open and the write does nothing, so the calling test goes on.
    std::error_code ec;
    fs::create_directories(folder, ec);
    const auto name = std::to_string(std::hash<std::string_view>{}(bytes));
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The body's scalar values as one row of the CSV fuzzer's cells.
void append_cells(const ipc::Json& value, std::string& row) {
    // Nesting is flattened depth first, and an empty object or list adds no cell. {"a": 1, "b":
    // [true, null]} gives the cells i1, i1 and n.
    if (value.is_object() || value.is_array()) {
        for (const auto& member : value) append_cells(member, row);
        return;
    }
    // The type letter makes even an empty string a non-empty cell, so an empty row means that no
    // cell came before.
    if (!row.empty()) row += '\x1F';
    if (value.is_null())
        row += 'n';
    else if (value.is_string())
        row += 't' + value.get<std::string>();
    else if (value.is_boolean())
        row += value.get<bool>() ? "i1" : "i0";
    else if (value.is_number_float())
        row += 'r' + ipc::dump_json(value);
    else
        row += 'i' + ipc::dump_json(value);
}

}  // namespace

void record_call(std::string_view name, std::string_view body) {
    const auto folder = record_folder();
    if (!folder) return;
    // Kept before parsing, so malformed bodies become seeds too.
    keep(*folder / "command_args", std::string(name) + '\n' + std::string(body));

    const auto parsed = ipc::parse_json(body);
    if (!parsed || !parsed->is_object()) return;
    std::string row;
    append_cells(*parsed, row);
    if (!row.empty()) keep(*folder / "csv_cells", row);
    if (const auto query = parsed->find("query"); query != parsed->end() && query->is_string()) {
        keep(*folder / "search_words", query->get<std::string>());
    }
    if (const auto source = parsed->find("sourcePath"); source != parsed->end() && source->is_string()) {
        std::error_code ec;
        const fs::path path = source->get<std::string>();
        if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxSourceBytes || ec) return;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        keep(*folder / "image_decode", bytes);
    }
}

}  // namespace fennmoor::testing
