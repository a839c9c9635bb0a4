#include "db/sequential_io_vfs.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace fennmoor::db {
namespace {

constexpr const char* kName = "fennmoor-sequential-io";
// The wrapped layer writes at most 128 KiB less one byte in one call (it never expects more than a
// page), so a gathered write stays below that.
constexpr std::size_t kGathered = std::size_t{1} << 16;
// Reads have no such bound; 64 pages of 4 KiB for one system call.
constexpr sqlite3_int64 kReadAhead = sqlite3_int64{1} << 18;

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool main;             // the main database file: the one the modes apply to
    bool gathers;          // consecutive writes go to `pending` first
    bool reads_ahead;      // reads are answered from `ahead`
    sqlite3_int64 start;   // where `pending` goes in the file
    std::vector<char> pending;
    sqlite3_int64 ahead_start;  // where `ahead` was read from
    std::vector<char> ahead;
};

// The layer's file and the one it wraps share SQLite's allocation, ours first.
constexpr int kRealOffset = static_cast<int>((sizeof(File) + 15) / 16 * 16);

sqlite3_vfs* real_vfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
File* file_of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

int flush(File* f) {
    if (f->pending.empty()) return SQLITE_OK;
    const int rc = f->real->pMethods->xWrite(f->real, f->pending.data(), static_cast<int>(f->pending.size()), f->start);
    f->pending.clear();
    return rc;
}

// Whatever changes the file makes what was read ahead of it stale.
int settle(File* f) {
    f->ahead.clear();
    return flush(f);
}

int close_file(sqlite3_file* file) {
    File* f = file_of(file);
    // Every commit syncs, and a sync writes out what is gathered, so nothing is left here but
    // what a failed transaction leaves behind.
    (void)flush(f);
    const int rc = f->real->pMethods->xClose(f->real);
    f->~File();
    return rc;
}

// Reads the stretch of the file that starts at `offset` into `ahead`; false when the file ends
// before `offset + amount`, which the wrapped layer answers itself (a short read).
bool fill_ahead(File* f, sqlite3_int64 offset, int amount) {
    sqlite3_int64 size = 0;
    if (f->real->pMethods->xFileSize(f->real, &size) != SQLITE_OK || offset + amount > size) return false;
    const sqlite3_int64 length = std::min(std::max<sqlite3_int64>(kReadAhead, amount), size - offset);
    f->ahead.resize(static_cast<std::size_t>(length));
    if (f->real->pMethods->xRead(f->real, f->ahead.data(), static_cast<int>(length), offset) != SQLITE_OK) {
        f->ahead.clear();
        return false;
    }
    f->ahead_start = offset;
    return true;
}

int read_file(sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
    File* f = file_of(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    if (f->reads_ahead) {
        const auto within = [&] {
            return !f->ahead.empty() && offset >= f->ahead_start &&
                   offset + amount <= f->ahead_start + static_cast<sqlite3_int64>(f->ahead.size());
        };
        if (within() || fill_ahead(f, offset, amount)) {
            std::memcpy(buf, f->ahead.data() + (offset - f->ahead_start), static_cast<std::size_t>(amount));
            return SQLITE_OK;
        }
    }
    return f->real->pMethods->xRead(f->real, buf, amount, offset);
}

int write_file(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
    File* f = file_of(file);
    f->ahead.clear();
    if (!f->gathers) return f->real->pMethods->xWrite(f->real, buf, amount, offset);
    const auto size = static_cast<std::size_t>(amount);
    const auto* bytes = static_cast<const char*>(buf);
    if (!f->pending.empty() && offset == f->start + static_cast<sqlite3_int64>(f->pending.size()) &&
        f->pending.size() + size <= kGathered) {
        f->pending.insert(f->pending.end(), bytes, bytes + size);
        return SQLITE_OK;
    }
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    if (size >= kGathered) return f->real->pMethods->xWrite(f->real, buf, amount, offset);
    f->start = offset;
    f->pending.assign(bytes, bytes + size);
    return SQLITE_OK;
}

int truncate_file(sqlite3_file* file, sqlite3_int64 size) {
    File* f = file_of(file);
    if (int rc = settle(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xTruncate(f->real, size);
}

int sync_file(sqlite3_file* file, int flags) {
    File* f = file_of(file);
    if (int rc = settle(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xSync(f->real, flags);
}

int file_size(sqlite3_file* file, sqlite3_int64* size) {
    File* f = file_of(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFileSize(f->real, size);
}

int lock_file(sqlite3_file* file, int level) {
    File* f = file_of(file);
    return f->real->pMethods->xLock(f->real, level);
}

int unlock_file(sqlite3_file* file, int level) {
    File* f = file_of(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xUnlock(f->real, level);
}

int check_reserved_lock(sqlite3_file* file, int* out) {
    File* f = file_of(file);
    return f->real->pMethods->xCheckReservedLock(f->real, out);
}

int file_control(sqlite3_file* file, int op, void* arg) {
    File* f = file_of(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

int sector_size(sqlite3_file* file) {
    File* f = file_of(file);
    return f->real->pMethods->xSectorSize(f->real);
}

int device_characteristics(sqlite3_file* file) {
    File* f = file_of(file);
    return f->real->pMethods->xDeviceCharacteristics(f->real);
}

int shm_map(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    File* f = file_of(file);
    return f->real->pMethods->xShmMap(f->real, region, size, extend, out);
}

int shm_lock(sqlite3_file* file, int offset, int n, int flags) {
    File* f = file_of(file);
    return f->real->pMethods->xShmLock(f->real, offset, n, flags);
}

void shm_barrier(sqlite3_file* file) {
    File* f = file_of(file);
    f->real->pMethods->xShmBarrier(f->real);
}

int shm_unmap(sqlite3_file* file, int delete_flag) {
    File* f = file_of(file);
    return f->real->pMethods->xShmUnmap(f->real, delete_flag);
}

int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    File* f = file_of(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFetch(f->real, offset, amount, out);
}

int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    File* f = file_of(file);
    return f->real->pMethods->xUnfetch(f->real, offset, page);
}

const sqlite3_io_methods kMethods = {
    3,           close_file,    read_file, write_file, truncate_file, sync_file,    file_size,
    lock_file,   unlock_file,   check_reserved_lock,   file_control,  sector_size,  device_characteristics,
    shm_map,     shm_lock,      shm_barrier,           shm_unmap,     fetch,        unfetch,
};

int open_file(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    sqlite3_vfs* real = real_vfs(vfs);
    auto* real_file = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    const int rc = real->xOpen(real, name, real_file, flags, out_flags);
    // A file the wrapped layer set up is closed through ours, even when its open failed.
    if (!real_file->pMethods) {
        file->pMethods = nullptr;
        return rc;
    }
    new (file) File{.base = {&kMethods}, .real = real_file, .main = (flags & SQLITE_OPEN_MAIN_DB) != 0,
                    .gathers = false, .reads_ahead = false, .start = 0, .pending = {}, .ahead_start = 0, .ahead = {}};
    return rc;
}

int delete_file(sqlite3_vfs* vfs, const char* name, int sync_dir) {
    sqlite3_vfs* real = real_vfs(vfs);
    return real->xDelete(real, name, sync_dir);
}

int access_file(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* real = real_vfs(vfs);
    return real->xAccess(real, name, flags, out);
}

int full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs* real = real_vfs(vfs);
    return real->xFullPathname(real, name, size, out);
}

sqlite3_vfs* registered() {
    static sqlite3_vfs* vfs = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        // The rest (loading, randomness, sleeping, time, system calls) is the wrapped layer's own.
        static sqlite3_vfs layer = *real;
        layer.szOsFile = kRealOffset + real->szOsFile;
        layer.pNext = nullptr;
        layer.zName = kName;
        layer.pAppData = real;
        layer.xOpen = open_file;
        layer.xDelete = delete_file;
        layer.xAccess = access_file;
        layer.xFullPathname = full_pathname;
        if (sqlite3_vfs_register(&layer, 0) != SQLITE_OK) return static_cast<sqlite3_vfs*>(nullptr);
        return &layer;
    }();
    return vfs;
}

// The main database file of `conn` when it was opened through the layer.
File* main_file(sqlite3* conn) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(conn, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file) return nullptr;
    if (file->pMethods != &kMethods) return nullptr;
    File* f = file_of(file);
    return f->main ? f : nullptr;
}

}  // namespace

const char* sequential_io_vfs() {
    return registered() ? kName : nullptr;
}

void gather_writes(sqlite3* conn) {
    File* f = main_file(conn);
    if (!f) return;
    f->gathers = true;
    f->pending.reserve(kGathered);
}

void read_ahead(sqlite3* conn, bool on) {
    File* f = main_file(conn);
    if (!f) return;
    f->reads_ahead = on;
    f->ahead.clear();
    if (!on) f->ahead.shrink_to_fit();
}

}  // namespace fennmoor::db
