#include "db/write_behind.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fennmoor::db {
namespace {

// Large enough that a system call moves many pages, small enough to stay in the processor's cache
// on its way through; a few of them let the copy run ahead of the writer for a while.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
constexpr int kBuffers = 4;
// What the disk is given to make durable at a time while the copy goes on: enough that a sync's
// own cost is small beside it, and a small copy is synced once, at its end.
constexpr std::uint64_t kSyncStep = std::uint64_t{8} << 20;

// The errno of a write that could not be finished, or 0.
int write_all(int fd, const char* bytes, std::size_t size, std::int64_t offset) {
    while (size > 0) {
        const auto n = ::pwrite(fd, bytes, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

}  // namespace

WriteBehind::WriteBehind(int fd) : fd_(fd) {
    for (int i = 0; i < kBuffers; ++i) {
        auto buffer = std::make_unique<Buffer>();
        buffer->bytes.reserve(kBufferBytes);
        free_.push_back(std::move(buffer));
    }
    current_ = std::move(free_.back());
    free_.pop_back();
    writer_ = std::thread([this] { write_out(); });
    syncer_ = std::thread([this] { sync_out(); });
}

WriteBehind::~WriteBehind() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        stop_syncing_ = true;
    }
    changed_.notify_all();
    writer_.join();
    if (syncer_.joinable()) syncer_.join();
}

bool WriteBehind::write(const void* bytes, std::size_t size, std::int64_t offset) {
    const auto* from = static_cast<const char*>(bytes);
    while (size > 0) {
        auto& buffer = current_->bytes;
        const bool follows = offset == current_->offset + static_cast<std::int64_t>(buffer.size());
        if (!buffer.empty() && (!follows || buffer.size() == kBufferBytes)) {
            hand_over();
            continue;
        }
        if (buffer.empty()) current_->offset = offset;
        const auto n = std::min(size, kBufferBytes - buffer.size());
        buffer.insert(buffer.end(), from, from + n);
        from += n;
        size -= n;
        offset += static_cast<std::int64_t>(n);
    }
    return error_ == 0;
}

void WriteBehind::hand_over() {
    std::unique_lock lock(mutex_);
    queued_.push_back(std::move(current_));
    changed_.notify_all();
    changed_.wait(lock, [&] { return !free_.empty(); });
    current_ = std::move(free_.back());
    free_.pop_back();
}

bool WriteBehind::drain() {
    if (!current_->bytes.empty()) hand_over();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queued_.empty() && !writing_; });
    return error_ == 0;
}

int WriteBehind::finish() {
    (void)drain();
    {
        std::lock_guard lock(mutex_);
        stop_syncing_ = true;
    }
    changed_.notify_all();
    if (syncer_.joinable()) syncer_.join();
    std::lock_guard lock(mutex_);
    return error_;
}

void WriteBehind::fail(int error) {
    if (error_ == 0) error_ = error;
}

void WriteBehind::write_out() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) return;
        auto buffer = std::move(queued_.front());
        queued_.pop_front();
        writing_ = true;
        // After a failure the copy is lost anyway: buffers only go back to be refilled.
        const bool failed = error_ != 0;
        lock.unlock();
        const auto size = buffer->bytes.size();
        int error = 0;
        if (!failed) {
            error = write_all(fd_, buffer->bytes.data(), size, buffer->offset);
            // Only a hint to start the disk now; a write that fails shows in a sync.
            if (error == 0)
                (void)::sync_file_range(fd_, buffer->offset, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
        }
        lock.lock();
        if (error != 0)
            fail(error);
        else if (!failed)
            written_ += size;
        buffer->bytes.clear();
        free_.push_back(std::move(buffer));
        writing_ = false;
        changed_.notify_all();
    }
}

// Each sync makes durable what was written before it began; the next one starts as soon as a step
// more is written. A failed sync fails the copy: the system reports a lost write to one sync only, so the
// last sync would not see it again.
void WriteBehind::sync_out() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_syncing_ || (error_ == 0 && written_ >= synced_ + kSyncStep); });
        if (stop_syncing_) return;
        const auto upto = written_;
        lock.unlock();
        const int rc = ::fdatasync(fd_);
        const int error = rc == 0 ? 0 : errno;
        lock.lock();
        if (error != 0)
            fail(error);
        else
            synced_ = upto;
    }
}

}  // namespace fennmoor::db
