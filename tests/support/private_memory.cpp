/*
 * Measures a process's private memory through procfs and builds the SQL that fills the task table.
 */
#include "support/private_memory.hpp"

#include <fstream>

namespace fennmoor::testing {

long private_kib(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    long total = 0;
    // Reads word by word; words other than the two keys add 0, and an unreadable file gives 0.
    for (std::string key; rollup >> key;) {
        long kib = 0;
        if (key == "Private_Clean:" || key == "Private_Dirty:") rollup >> kib;
        total += kib;
    }
    return total;
}

std::string insert_long_tasks_sql(int tasks) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(tasks) +
           ") INSERT INTO maintenance_tasks (title, category, description, opened_at) "
           "SELECT 'Task ' || i, 'plumbing', printf('%.1000c', 'x'), '2024-05-01' FROM n";
}

}  // namespace fennmoor::testing
