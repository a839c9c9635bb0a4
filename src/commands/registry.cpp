#include "app.hpp"
#include "commands/system.hpp"

namespace fennmoor {

ipc::CommandTable build_command_table() {
    ipc::CommandTable table;
    commands::system::register_commands(table);
    return table;
}

}  // namespace fennmoor
