// fennmoor-shapes DIR: writes the page's record shapes (DIR/shapes.ts), command catalogue
// (DIR/commands.ts) and argument key order (DIR/argumentKeys.ts) from the core's command table,
// and the tables each command reads and writes (DIR/tables.ts) from a run of every command.
// fennmoor-shapes --check DIR: fails when any of the files differs from what would be written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>

#include "app.hpp"
#include "shape_writer.hpp"
#include "table_access.hpp"

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: fennmoor-shapes [--check] DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    const auto table = fennmoor::build_command_table();
    const fennmoor::tools::ShapeFiles files(table);
    for (const auto& record : files.conflicts()) {
        std::cerr << "record " << record << " is both sent and answered; give each use its own record\n";
    }
    if (!files.conflicts().empty()) return 1;
    const auto access = fennmoor::tools::record_table_access(table);
    if (!access) {
        std::cerr << "cannot record the tables of every command: " << access.error() << "\n";
        return 1;
    }
    const std::pair<std::string, std::string> outputs[] = {{"shapes.ts", files.records()},
                                                           {"commands.ts", files.catalogue()},
                                                           {"argumentKeys.ts", files.argument_keys()},
                                                           {"tables.ts", fennmoor::tools::table_access_file(*access)}};
    int status = 0;
    for (const auto& [name, text] : outputs) {
        const auto path = dir / name;
        if (check) {
            std::ifstream in(path, std::ios::binary);
            const std::string current{std::istreambuf_iterator<char>(in), {}};
            if (current == text) continue;
            std::cerr << path.string()
                      << " does not match the command table: run `cmake --build build --target shapes` and commit it\n";
            status = 1;
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::cerr << "cannot write " << path.string() << "\n";
            status = 1;
        }
    }
    return status;
}
