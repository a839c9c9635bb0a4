#pragma once
// An open folder listing, closed when it goes out of scope.
#include <dirent.h>

namespace fennmoor::folders {

class Listing {
public:
    // Takes `dir` (from opendir or fdopendir; null when that failed) as its own.
    explicit Listing(DIR* dir) : dir_(dir) {}
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() {
        if (dir_) ::closedir(dir_);
    }
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

}  // namespace fennmoor::folders
