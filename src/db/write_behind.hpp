#pragma once
// The writes of a file made once from its first byte to its last (a backup's copy), done behind
// the thread that makes it. Bytes handed over are gathered into large buffers that a writer thread
// writes and starts on their way to the disk, while a second thread keeps asking the disk to make
// what is written so far durable, so that the copy, the writes and the disk's work run side by
// side instead of one after the other, and the one sync at the end finds little left to do.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fennmoor::db {

class WriteBehind {
public:
    // Writes into `fd`, which must stay open for as long as this lives.
    explicit WriteBehind(int fd);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    // Stops both threads; what was handed over and not drained may or may not be written.
    ~WriteBehind();

    // Takes a copy of `size` bytes for `offset` of the file; false once a write or a sync has
    // failed (the error stays: every later call answers false too).
    bool write(const void* bytes, std::size_t size, std::int64_t offset);
    // Waits until every byte handed over is in the file, as a read or a size query of it expects;
    // false when one could not be written.
    bool drain();
    // Drains and stops the syncing thread: what is left for the disk is the caller's own last sync.
    // The errno of the first failed write or sync, or 0.
    int finish();

private:
    struct Buffer {
        std::int64_t offset = 0;
        std::vector<char> bytes;
    };
    void hand_over();
    void write_out();
    void sync_out();
    void fail(int error);

    const int fd_;
    std::unique_ptr<Buffer> current_;  // the main thread's, being filled

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Buffer>> queued_;  // full, for the writer
    std::vector<std::unique_ptr<Buffer>> free_;   // written, to be filled again
    bool writing_ = false;                        // the writer holds a buffer
    std::uint64_t written_ = 0;                   // bytes the writer has written
    std::uint64_t synced_ = 0;                    // of those, bytes the syncer has made durable
    bool stopping_ = false;
    bool stop_syncing_ = false;
    std::atomic<int> error_ = 0;  // changed under the lock, read without it by write()

    std::thread writer_;
    std::thread syncer_;
};

}  // namespace fennmoor::db
