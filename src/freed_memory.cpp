/*
 * Makes glibc release free heap memory, leaving no spare top padding.
 */
#include "freed_memory.hpp"

#include <malloc.h>

namespace fennmoor {

void return_freed_memory() { ::malloc_trim(0); }

}  // namespace fennmoor
