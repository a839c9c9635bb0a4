#pragma once
// Memory that the heap keeps after a large piece of work, handed back to the system.
namespace fennmoor {

// The free pages of every arena, not only of the main heap's top: each thread that allocated has
// an arena of its own, and the setup step keeps freed large blocks in the heap for the next
// large reply, so glibc gives neither back by itself.
void return_freed_memory();

}  // namespace fennmoor
