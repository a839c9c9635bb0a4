// Every area's header is read here, so the declarations of records, payloads and arguments are
// checked here (ipc/record.hpp): a mistake in one is reported once, by this file, and not again
// by each file that includes its header.
#define FENNMOOR_CHECK_DECLARATIONS
#include "app.hpp"
#include "backup/backup.hpp"
#include "commands/attachment.hpp"
#include "commands/export.hpp"
#include "commands/farm_profile.hpp"
#include "commands/finance.hpp"
#include "commands/freezer.hpp"
#include "commands/garden.hpp"
#include "commands/garlic.hpp"
#include "commands/harvest.hpp"
#include "commands/journal.hpp"
#include "commands/maintenance.hpp"
#include "commands/meals.hpp"
#include "commands/pantry.hpp"
#include "commands/planning.hpp"
#include "commands/search.hpp"
#include "commands/seed.hpp"
#include "commands/system.hpp"

namespace fennmoor {

ipc::CommandTable build_command_table() {
    ipc::CommandTable table;
    commands::system::register_commands(table);
    commands::farm_profile::register_commands(table);
    commands::garden::register_commands(table);
    commands::harvest::register_commands(table);
    commands::seed::register_commands(table);
    commands::garlic::register_commands(table);
    commands::journal::register_commands(table);
    commands::attachment::register_commands(table);
    commands::maintenance::register_commands(table);
    commands::finance::register_commands(table);
    commands::finance::register_overview_commands(table);
    commands::finance::register_tractor_commands(table);
    commands::finance::register_barter_commands(table);
    commands::planning::register_commands(table);
    commands::planning::register_succession_commands(table);
    commands::planning::register_year_at_a_glance_commands(table);
    commands::search::register_commands(table);
    commands::export_csv::register_commands(table);
    commands::backup::register_commands(table);
    commands::pantry::register_commands(table);
    commands::freezer::register_commands(table);
    commands::meals::register_commands(table);
    return table;
}

}  // namespace fennmoor
