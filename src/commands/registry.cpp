#include "app.hpp"
#include "commands/farm_profile.hpp"
#include "commands/system.hpp"

namespace fennmoor {

ipc::CommandTable build_command_table() {
    ipc::CommandTable table;
    commands::system::register_commands(table);
    commands::farm_profile::register_commands(table);
    return table;
}

}  // namespace fennmoor
