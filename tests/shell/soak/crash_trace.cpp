#include "crash_trace.hpp"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace fennmoor::soak {
namespace {

const long* current_action = nullptr;

// Only what is safe in a signal handler: formatted into a local buffer, written with write(2).
void on_fatal(int signal, siginfo_t* info, void*) {
    char line[160];
    const int length = std::snprintf(line, sizeof line, "fennmoor-soak: fatal signal %d (%s) at address %p during action #%ld\n",
                                     signal, strsignal(signal), info ? info->si_addr : nullptr,
                                     current_action ? *current_action : -1L);
    if (length > 0) (void)!::write(STDERR_FILENO, line, static_cast<size_t>(length));
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // The handler was reset on entry: raising again ends the process as the signal would have,
    // with its core file.
    ::raise(signal);
}

}  // namespace

void trace_crashes(const long* action) {
#if defined(__SANITIZE_ADDRESS__)
    (void)action;
#else
    current_action = action;
    // backtrace() loads libgcc on its first call, which is not safe inside the handler.
    void* warm[1];
    ::backtrace(warm, 1);
    static char alternate[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    ::sigaltstack(&stack, nullptr);
    struct sigaction act{};
    act.sa_sigaction = on_fatal;
    act.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&act.sa_mask);
    // JavaScriptCore's own checks end the process with a breakpoint trap.
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) ::sigaction(signal, &act, nullptr);
#endif
}

}  // namespace fennmoor::soak
