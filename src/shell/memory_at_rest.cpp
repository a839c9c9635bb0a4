/*
 * Large replies share one timer, which, once kRest has passed since the latest, releases the
 * connection's cache and freed heap memory; mutex_ guards that time and the timer id.
 */
#include "shell/memory_at_rest.hpp"

#include "db/handle.hpp"
#include "freed_memory.hpp"

namespace fennmoor::shell {

MemoryAtRest::~MemoryAtRest() {
    // A pending source holds a bare pointer to this object.
    if (timer_) g_source_remove(timer_);
}

void MemoryAtRest::answered(std::size_t reply_size) {
    if (reply_size < kLargeReply) return;
    std::lock_guard lock(mutex_);
    last_large_ = std::chrono::steady_clock::now();
    if (!timer_) arm(kRest);
}

void MemoryAtRest::arm(std::chrono::milliseconds after) {
    timer_ = g_timeout_add_full(G_PRIORITY_LOW, static_cast<guint>(after.count()), on_timer, this, nullptr);
}

// A large reply while the timer ran moves the rest's end; the timer then runs on to it.
gboolean MemoryAtRest::on_timer(gpointer data) {
    auto* self = static_cast<MemoryAtRest*>(data);
    {
        std::lock_guard lock(self->mutex_);
        const auto rested = std::chrono::steady_clock::now() - self->last_large_;
        if (rested < kRest) {
            // With large replies at 0 s and 2 s, the firing at 3 s finds 1 s rested and arms 2 s
            // more.
            self->arm(std::chrono::ceil<std::chrono::milliseconds>(kRest - rested));
            return G_SOURCE_REMOVE;
        }
        // Zeroed under the lock, so a large reply during the release below arms a new timer.
        self->timer_ = 0;
    }
    if (self->app_.db) self->app_.db->with_conn([](db::Connection& conn) { conn.release_cache(); });
    return_freed_memory();
    return G_SOURCE_REMOVE;
}

}  // namespace fennmoor::shell
