#include "folders/temporaries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <vector>

#include "folders/listing.hpp"
#include "log/logging.hpp"
#include "uuid.hpp"

namespace fennmoor::folders {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLockStart = ".fennmoor-";
constexpr std::string_view kLockEnd = ".lock";
constexpr std::string_view kPartEnd = ".part";
constexpr std::size_t kTokenSize = 36;
// A claim only fails again when a cleaner removed the lock file between its making and its
// locking; more than a few in a row means something else is wrong with the folder.
constexpr int kClaimTries = 16;

bool is_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYY-MM-DD", as the export's file names carry the local date.
bool is_date(std::string_view text) {
    return text.size() == 10 && is_digits(text.substr(0, 4)) && text[4] == '-' && is_digits(text.substr(5, 2)) &&
           text[7] == '-' && is_digits(text.substr(8, 2));
}

// "YYYY-MM-DD-HHMM", as the backup's names carry the local date and time.
bool is_stamp(std::string_view text) {
    return text.size() == 15 && is_date(text.substr(0, 10)) && text[10] == '-' && is_digits(text.substr(11));
}

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", as random_uuid_v4 writes it.
bool is_token(std::string_view text) {
    if (text.size() != kTokenSize) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool is_dataset_stem(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

enum class Kind { file, folder };

// What the backup and the export name their results: "fennmoor-<stamp>.db", "attachments-<stamp>"
// and "<dataset>-<date>.csv".
std::optional<Kind> written_kind(std::string_view name) {
    constexpr std::string_view kDatabase = "fennmoor-", kDatabaseEnd = ".db", kAttachments = "attachments-",
                               kCsv = ".csv";
    if (name.starts_with(kDatabase) && name.ends_with(kDatabaseEnd) &&
        is_stamp(name.substr(kDatabase.size(), name.size() - kDatabase.size() - kDatabaseEnd.size()))) {
        return Kind::file;
    }
    if (name.starts_with(kAttachments) && is_stamp(name.substr(kAttachments.size()))) return Kind::folder;
    constexpr std::size_t kDated = 1 + 10 + kCsv.size();  // "-<date>.csv"
    if (name.ends_with(kCsv) && name.size() > kDated && name[name.size() - kDated] == '-' &&
        is_date(name.substr(name.size() - kDated + 1, 10)) && is_dataset_stem(name.substr(0, name.size() - kDated))) {
        return Kind::file;
    }
    return std::nullopt;
}

struct Temporary {
    std::string token;
    Kind kind;
};

// ".<written name>.<token>.part"
std::optional<Temporary> temporary_of(std::string_view name) {
    constexpr std::size_t kTail = 1 + kTokenSize + kPartEnd.size();  // ".<token>.part"
    if (!name.starts_with('.') || !name.ends_with(kPartEnd) || name.size() <= 1 + kTail) return std::nullopt;
    const auto token = name.substr(name.size() - kTail + 1, kTokenSize);
    if (name[name.size() - kTail] != '.' || !is_token(token)) return std::nullopt;
    const auto kind = written_kind(name.substr(1, name.size() - 1 - kTail));
    if (!kind) return std::nullopt;
    return Temporary{std::string(token), *kind};
}

// ".fennmoor-<token>.lock"
std::optional<std::string> lock_token(std::string_view name) {
    if (name.size() != kLockStart.size() + kTokenSize + kLockEnd.size() || !name.starts_with(kLockStart) ||
        !name.ends_with(kLockEnd)) {
        return std::nullopt;
    }
    const auto token = name.substr(kLockStart.size(), kTokenSize);
    return is_token(token) ? std::optional<std::string>(token) : std::nullopt;
}

// The database copy that completes the published attachments folder `folder_name`
// ("attachments-<stamp>" or "attachments-<stamp>-<n>" → "fennmoor-<stamp>[-<n>].db"), or none when
// the name is not of that form.
std::optional<std::string> database_beside(std::string_view folder_name) {
    constexpr std::string_view kAttachments = "attachments-";
    constexpr std::size_t kStampSize = 15;
    if (!folder_name.starts_with(kAttachments)) return std::nullopt;
    const auto rest = folder_name.substr(kAttachments.size());
    if (rest.size() < kStampSize || !is_stamp(rest.substr(0, kStampSize))) return std::nullopt;
    const auto suffix = rest.substr(kStampSize);
    if (!suffix.empty() && (suffix.size() < 2 || suffix[0] != '-' || !is_digits(suffix.substr(1)))) return std::nullopt;
    return "fennmoor-" + std::string(rest) + ".db";
}

// What note_published_folder wrote into the lock file open as `fd`.
std::string noted_folder(int fd) {
    char buffer[64];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string lock_name(std::string_view token) {
    return std::string(kLockStart) + std::string(token) + std::string(kLockEnd);
}

// ".<written file>.part", without a token: what a build before the tokens wrote.
bool is_untokened_part(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(kPartEnd)) return false;
    return written_kind(name.substr(1, name.size() - 1 - kPartEnd.size())) == Kind::file;
}

int lock(int fd, int how) {
    int rc;
    while ((rc = ::flock(fd, how)) != 0 && errno == EINTR) {
    }
    return rc;
}

// True when `fd` is still the file named `name` in the folder `at`: a lock taken on a file that
// someone removed in between guards nothing.
bool still_named(int at, const char* name, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::fstatat(at, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool is_kind(const struct stat& info, Kind kind) {
    return kind == Kind::file ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
}

// Removes `name` when it is of its kind; true when it is gone.
bool remove_entry(int at, const fs::path& folder, const std::string& name, Kind kind) {
    struct stat info {};
    if (::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!is_kind(info, kind)) return false;
    if (kind == Kind::file) return ::unlinkat(at, name.c_str(), 0) == 0;
    std::error_code ec;
    fs::remove_all(folder / name, ec);
    return !ec;
}

}  // namespace

Result<Temporaries> Temporaries::claim(const fs::path& folder) {
    for (int attempt = 0; attempt < kClaimTries; ++attempt) {
        auto token = random_uuid_v4();
        if (!token) return forward_error(token);
        const auto path = folder / lock_name(*token);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(AppError::os(errno));
        }
        // Waits only while a cleaner that found the file first looks at it; it then removes it.
        if (lock(fd, LOCK_EX) == 0 && still_named(AT_FDCWD, path.c_str(), fd))
            return Temporaries(folder, std::move(*token), fd);
        ::close(fd);
    }
    return std::unexpected(AppError::io(std::make_error_code(std::errc::resource_unavailable_try_again)));
}

Temporaries::~Temporaries() {
    if (fd_ < 0) return;
    ::unlink((folder_ / lock_name(token_)).c_str());
    ::close(fd_);
}

fs::path Temporaries::name_for(std::string_view final_name) const {
    return folder_ / ("." + std::string(final_name) + "." + token_ + std::string(kPartEnd));
}

Result<void> Temporaries::note_published_folder(std::string_view folder_name) const {
    // Not synced: it guards against a killed process, whose written pages the system keeps.
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, folder_name.data(), folder_name.size(), 0) != static_cast<ssize_t>(folder_name.size())) {
        return std::unexpected(AppError::os(errno));
    }
    return {};
}

std::uint64_t remove_abandoned_temporaries(const fs::path& folder) {
    Listing listing(::opendir(folder.c_str()));
    if (!listing.get()) return 0;
    const int at = ::dirfd(listing.get());
    std::map<std::string, std::vector<std::pair<std::string, Kind>>> by_token;
    std::vector<std::string> untokened;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (auto token = lock_token(name)) {
            by_token[*token];
        } else if (auto temporary = temporary_of(name)) {
            by_token[temporary->token].emplace_back(name, temporary->kind);
        } else if (is_untokened_part(name)) {
            untokened.emplace_back(name);
        }
    }

    std::uint64_t removed = 0;
    for (const auto& [token, temporaries] : by_token) {
        // Looked up by name, not by the listing, which may have missed a lock made during it.
        const std::string lock_file = lock_name(token);
        const int fd = ::openat(at, lock_file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && is_kind(info, Kind::file) && lock(fd, LOCK_EX | LOCK_NB) == 0 &&
            still_named(at, lock_file.c_str(), fd)) {
            bool all_gone = true;
            // Its folder took its final name, its database copy never followed: a backup that
            // is not whole, which no other name marks as unfinished.
            const auto published = noted_folder(fd);
            if (const auto database = database_beside(published)) {
                struct stat beside {};
                if (::fstatat(at, database->c_str(), &beside, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
                    const bool gone = remove_entry(at, folder, published, Kind::folder);
                    removed += gone ? 1 : 0;
                    all_gone = all_gone && gone;
                }
            }
            for (const auto& [name, kind] : temporaries) {
                const bool gone = remove_entry(at, folder, name, kind);
                removed += gone ? 1 : 0;
                all_gone = all_gone && gone;
            }
            // The lock file goes last, so that a cleaner killed before it finds the rest again.
            if (all_gone && ::unlinkat(at, lock_file.c_str(), 0) == 0) ++removed;
        }
        ::close(fd);
    }
    for (const auto& name : untokened) removed += remove_entry(at, folder, name, Kind::file) ? 1 : 0;
    if (removed > 0) {
        logging::info(
            "removed what unfinished backups or exports left",
            {logging::display("folder", folder.string()), logging::display("count", std::to_string(removed))});
    }
    return removed;
}

}  // namespace fennmoor::folders
