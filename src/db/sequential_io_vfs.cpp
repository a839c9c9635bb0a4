#include "db/sequential_io_vfs.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "db/write_behind.hpp"

namespace fennmoor::db {
namespace {

constexpr const char* kName = "fennmoor-sequential-io";
// Reads come in 64 pages of 4 KiB for one system call.
constexpr sqlite3_int64 kReadAhead = sqlite3_int64{1} << 18;

// A stretch of the file read ahead. Pages that fetch() hands out point into it, so it is read
// again only once none is out.
struct Chunk {
    sqlite3_int64 start = 0;
    std::size_t size = 0;  // bytes that hold the file's, 0 when none do (nothing read, or stale)
    int pages_out = 0;
    std::vector<char> bytes;  // kept at its size while reading ahead: growing it zero-fills it
    bool holds(sqlite3_int64 offset, int amount) const {
        return size > 0 && offset >= start && offset + amount <= start + static_cast<sqlite3_int64>(size);
    }
    bool owns(const void* page) const {
        const char* data = bytes.data();
        return page >= data && page < data + bytes.size();
    }
};

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool main;            // the main database file: the one the modes apply to
    WriteBehind* behind;  // where writes go instead, when not null
    bool reads_ahead;     // reads and fetches are answered from `chunks`
    // Two, so that the next stretch can be read while the last page of the one before is out.
    std::array<Chunk, 2> chunks;
    std::size_t last_filled;
};

// The layer's file and the one it wraps share SQLite's allocation, ours first.
constexpr int kRealOffset = static_cast<int>((sizeof(File) + 15) / 16 * 16);

sqlite3_vfs* real_vfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
File* file_of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

// Anything but a write expects what was written to be in the file.
int flush(File* f) {
    if (!f->behind) return SQLITE_OK;
    return f->behind->drain() ? SQLITE_OK : SQLITE_IOERR_WRITE;
}

// Whatever changes the file makes what was read ahead of it stale; a page still out keeps its
// bytes until it comes back.
void drop_ahead(File* f) {
    for (auto& chunk : f->chunks) chunk.size = 0;
}

int settle(File* f) {
    drop_ahead(f);
    return flush(f);
}

int close_file(sqlite3_file* file) {
    File* f = file_of(file);
    // The file's last writes are done by the time it closes; whether they could be is for the
    // owner of the writes to tell (WriteBehind::finish).
    (void)flush(f);
    const int rc = f->real->pMethods->xClose(f->real);
    f->~File();
    return rc;
}

// The chunk that holds [offset, offset + amount), read from the file into the older chunk when
// neither does. Null when the file ends before `offset + amount` (the wrapped layer answers that
// read itself: a short one), when the read fails (so does the wrapped layer's, with its own
// error), or when the older chunk still has a page out.
Chunk* chunk_for(File* f, sqlite3_int64 offset, int amount) {
    for (auto& chunk : f->chunks) {
        if (chunk.holds(offset, amount)) return &chunk;
    }
    const std::size_t older = 1 - f->last_filled;
    Chunk& chunk = f->chunks[older];
    if (chunk.pages_out > 0) return nullptr;
    sqlite3_int64 size = 0;
    if (f->real->pMethods->xFileSize(f->real, &size) != SQLITE_OK || offset + amount > size) return nullptr;
    const sqlite3_int64 length = std::min(std::max<sqlite3_int64>(kReadAhead, amount), size - offset);
    chunk.size = 0;
    if (chunk.bytes.size() < static_cast<std::size_t>(length)) chunk.bytes.resize(static_cast<std::size_t>(length));
    if (f->real->pMethods->xRead(f->real, chunk.bytes.data(), static_cast<int>(length), offset) != SQLITE_OK) {
        return nullptr;
    }
    chunk.start = offset;
    chunk.size = static_cast<std::size_t>(length);
    f->last_filled = older;
    return &chunk;
}

int read_file(sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
    File* f = file_of(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    if (f->reads_ahead) {
        if (const Chunk* chunk = chunk_for(f, offset, amount)) {
            std::memcpy(buf, chunk->bytes.data() + (offset - chunk->start), static_cast<std::size_t>(amount));
            return SQLITE_OK;
        }
    }
    return f->real->pMethods->xRead(f->real, buf, amount, offset);
}

int write_file(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
    File* f = file_of(file);
    drop_ahead(f);
    if (!f->behind) return f->real->pMethods->xWrite(f->real, buf, amount, offset);
    return f->behind->write(buf, static_cast<std::size_t>(amount), offset) ? SQLITE_OK : SQLITE_IOERR_WRITE;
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
    // A size hint lets the wrapped layer grow the file ahead of its writes (with a chunk size) or
    // map more of it; a file written from front to back behind SQLite needs neither, and waiting
    // for its writes at every hint would put them back in line with the copy.
    if (f->behind && op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;
    // The map size turns SQLite's fetch() calls on; while reading ahead they are answered from
    // the chunks, and the wrapped layer must not map the file, or its reads would copy from the
    // map, a page fault for every few pages.
    if (f->reads_ahead && op == SQLITE_FCNTL_MMAP_SIZE) return SQLITE_OK;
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

// While reading ahead, a page is handed out in place in its chunk, and SQLite uses it as it would
// a page of a mapped file: the copy into a page of its own is saved, and the pages pass by the
// connection's page cache instead of pushing out what it keeps there. Null (read it instead)
// when no chunk can hold it.
int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    File* f = file_of(file);
    if (f->reads_ahead) {
        Chunk* chunk = chunk_for(f, offset, amount);
        *out = chunk ? chunk->bytes.data() + (offset - chunk->start) : nullptr;
        if (chunk) ++chunk->pages_out;
        return SQLITE_OK;
    }
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFetch(f->real, offset, amount, out);
}

int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    File* f = file_of(file);
    for (auto& chunk : f->chunks) {
        if (page && chunk.pages_out > 0 && chunk.owns(page)) {
            --chunk.pages_out;
            return SQLITE_OK;
        }
    }
    return f->real->pMethods->xUnfetch(f->real, offset, page);
}

const sqlite3_io_methods kMethods = {
    3,
    close_file,
    read_file,
    write_file,
    truncate_file,
    sync_file,
    file_size,
    lock_file,
    unlock_file,
    check_reserved_lock,
    file_control,
    sector_size,
    device_characteristics,
    shm_map,
    shm_lock,
    shm_barrier,
    shm_unmap,
    fetch,
    unfetch,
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
    new (file) File{.base = {&kMethods},
                    .real = real_file,
                    .main = (flags & SQLITE_OPEN_MAIN_DB) != 0,
                    .behind = nullptr,
                    .reads_ahead = false,
                    .chunks = {},
                    .last_filled = 0};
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
    if (sqlite3_file_control(conn, "main", SQLITE_FCNTL_FILE_POINTER, static_cast<void*>(&file)) != SQLITE_OK || !file)
        return nullptr;
    if (file->pMethods != &kMethods) return nullptr;
    File* f = file_of(file);
    return f->main ? f : nullptr;
}

}  // namespace

const char* sequential_io_vfs() { return registered() ? kName : nullptr; }

bool write_behind(sqlite3* conn, WriteBehind& writes) {
    File* f = main_file(conn);
    if (!f) return false;
    f->behind = &writes;
    return true;
}

void read_ahead(sqlite3* conn, bool on) {
    File* f = main_file(conn);
    if (!f) return;
    f->reads_ahead = on;
    drop_ahead(f);
    if (on) return;
    for (auto& chunk : f->chunks) {
        if (chunk.pages_out == 0) std::vector<char>().swap(chunk.bytes);
    }
}

}  // namespace fennmoor::db
