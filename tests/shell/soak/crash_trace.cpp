#include "crash_trace.hpp"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstddef>

namespace fennmoor::soak {
namespace {

const long* current_action = nullptr;

// The fatal signals, by name: JavaScriptCore's own checks end the process with a breakpoint trap.
constexpr struct {
    int number;
    const char* name;
} kFatalSignals[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},   {SIGILL, "SIGILL"},
                     {SIGFPE, "SIGFPE"},   {SIGABRT, "SIGABRT"}, {SIGTRAP, "SIGTRAP"}};

// A line built in place: snprintf and strsignal may take locks or allocate, which a handler must not.
class Line {
public:
    void text(const char* s) {
        while (*s && size_ < sizeof line_) line_[size_++] = *s++;
    }
    void number(unsigned long value, unsigned base) {
        char digits[sizeof(unsigned long) * 8];
        std::size_t count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0);
        while (count > 0 && size_ < sizeof line_) line_[size_++] = digits[--count];
    }
    void signed_number(long value) {
        if (value < 0) text("-");
        number(value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value), 10);
    }
    void write_to(int fd) const { (void)!::write(fd, line_, size_); }

private:
    char line_[160];
    std::size_t size_ = 0;
};

// Async-signal-safe but for backtrace(): glibc's loads libgcc on its first call (trace_crashes makes
// that call beforehand) and libgcc's unwinder may take a lock after that, which only a fault inside
// the unwinder itself would meet; the trace is worth that risk in a process that is ending.
void on_fatal(int signal, siginfo_t* info, void*) {
    Line line;
    line.text("fennmoor-soak: fatal signal ");
    line.number(static_cast<unsigned long>(signal), 10);
    for (const auto& fatal : kFatalSignals) {
        if (fatal.number == signal) {
            line.text(" (");
            line.text(fatal.name);
            line.text(")");
        }
    }
    line.text(" at address 0x");
    line.number(reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr), 16);
    line.text(" during action #");
    line.signed_number(current_action ? *current_action : -1L);
    line.text("\n");
    line.write_to(STDERR_FILENO);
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
    struct sigaction act {};
    act.sa_sigaction = on_fatal;
    act.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&act.sa_mask);
    for (const auto& fatal : kFatalSignals) ::sigaction(fatal.number, &act, nullptr);
#endif
}

}  // namespace fennmoor::soak
