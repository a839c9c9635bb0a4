#pragma once
// What answering a large reply leaves in the process, handed back once the page has rested. The
// connection keeps the pages the read went through (up to the 64 MiB its cache may hold), and the
// heap keeps the freed blocks of the reply's text, SQLite's sort and the copies made on the way
// out: a thirty-year task list (11.7 MB) left 38 MB behind. Kept while the page goes on asking
// (the next large read finds its memory already there); handed back after a rest, by a timer of
// the default GLib main context, which the window's main loop turns and the test server turns on
// a thread of its own. A reply that reaches the page as a string also has JavaScript copies in
// the window, which are WebKit's: they go with the context WebKit keeps for script messages, 10 s
// after its last use (a long reply is held and fetched instead, see held_replies.hpp).
#include <glib.h>

#include <chrono>
#include <cstddef>
#include <mutex>

#include "app_handle.hpp"

namespace fennmoor::shell {

class MemoryAtRest {
public:
    // From this size on a reply counts as large; a ten-year farm's longest lists are megabytes.
    static constexpr std::size_t kLargeReply = 1 << 20;
    // How long after the last large reply the page counts as resting: longer than the reads that
    // one page opening makes, shorter than a person takes to read what it shows.
    static constexpr std::chrono::milliseconds kRest{3000};

    explicit MemoryAtRest(App& app) : app_(app) {}
    ~MemoryAtRest();
    MemoryAtRest(const MemoryAtRest&) = delete;
    MemoryAtRest& operator=(const MemoryAtRest&) = delete;

    // Each reply as it goes to the page, from any thread.
    void answered(std::size_t reply_size);

private:
    static gboolean on_timer(gpointer self);
    void arm(std::chrono::milliseconds after);

    App& app_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point last_large_;
    guint timer_ = 0;
};

}  // namespace fennmoor::shell
