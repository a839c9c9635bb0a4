#pragma once
// What the memory tests measure, and a task list long enough to leave memory behind.
#include <sys/types.h>

#include <string>

namespace fennmoor::testing {

// The memory that process `pid` holds for itself alone (its heap, and the pages of its own files
// that no other process maps), in KiB, from /proc/PID/smaps_rollup.
long private_kib(pid_t pid);

// The statement that adds `tasks` maintenance tasks of a kilobyte of text each: the list of all
// of them answers in some 1,100 bytes a task.
std::string insert_long_tasks_sql(int tasks);

}  // namespace fennmoor::testing
