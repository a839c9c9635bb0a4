#pragma once
// The temporary names under which the backup and the export write into a folder the user picked,
// and the removal of those that a killed writer left there. Each writer takes a token of its own
// and holds an advisory lock on "<folder>/.fennmoor-<token>.lock" for as long as any of its
// temporaries exists; the system lets go of the lock when the process ends, killed or not, so a
// temporary whose lock another process can take belongs to no writer that still runs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "error.hpp"

namespace fennmoor::folders {

class Temporaries {
public:
    // A fresh token in `folder`, its lock file made and held.
    static Result<Temporaries> claim(const std::filesystem::path& folder);

    Temporaries(Temporaries&& other) noexcept
        : folder_(std::move(other.folder_)), token_(std::move(other.token_)), fd_(std::exchange(other.fd_, -1)) {}
    Temporaries& operator=(Temporaries&&) = delete;
    // Removes the lock file: every temporary must be renamed or removed by then.
    ~Temporaries();

    // "<folder>/.<final name>.<token>.part": the name under which `final_name` is written.
    std::filesystem::path name_for(std::string_view final_name) const;

    // Records in the lock file that the backup's attachments folder is about to take the final
    // name `folder_name` ("attachments-<stamp>[-<n>]") ahead of its database copy: should the
    // writer be killed between the two renames, the cleaner then knows that folder for its own.
    Result<void> note_published_folder(std::string_view folder_name) const;

private:
    Temporaries(std::filesystem::path folder, std::string token, int fd)
        : folder_(std::move(folder)), token_(std::move(token)), fd_(fd) {}
    std::filesystem::path folder_;
    std::string token_;
    int fd_;
};

// Removes from `folder` the temporaries of backups and exports whose writer is gone, with their
// lock files, the attachments folder that such a writer published without its database copy (as
// its lock file notes), and the ".<name>.part" files that builds before the tokens left (the
// database copy "fennmoor-<stamp>.db", a CSV file "<dataset>-<date>.csv"). Only names of exactly
// these forms are touched; a temporary whose lock is held, or whose lock file is missing, stays.
// Logs and answers how many entries went.
std::uint64_t remove_abandoned_temporaries(const std::filesystem::path& folder);

}  // namespace fennmoor::folders
