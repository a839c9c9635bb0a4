#pragma once
// What the soak leaves behind when the process dies of a fault: the signal, the action it was at
// and a backtrace on standard error, and then the system's own end of the process (a core file
// where the limits allow one). Under AddressSanitizer its own report does this job instead.

namespace fennmoor::soak {

// Installs the handlers for the fatal signals; `action` is read when one comes.
void trace_crashes(const long* action);

}  // namespace fennmoor::soak
