#pragma once
// The files that one upload or one export writes. Each is written under a temporary name beside
// its final one and then renamed, so no half-written file ever carries a stored name; unless the
// writer keeps them, every file written so far is removed again when this object goes.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"

namespace fennmoor::attachments {

// Where bytes go, piece by piece as they are made.
using ByteSink = std::function<Result<void>(std::string_view bytes)>;

class WrittenFiles {
public:
    WrittenFiles() = default;
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;
    ~WrittenFiles();

    // Writes what `fill` hands to the sink it is given, as it comes; an error from `fill` ends the
    // write.
    Result<void> write_with(const std::filesystem::path& destination,
                            const std::function<Result<void>(const ByteSink&)>& fill);
    // Writes what `produce` appends to the text it is handed, call after call, until it answers
    // false: the text goes to the file whenever it holds a buffer's worth, so a long file is
    // never held whole in memory. An error from `produce` ends the write. The file is written as
    // `temporary`, a name of the caller's own in the destination's folder, until it is whole.
    Result<void> write_streamed(const std::filesystem::path& destination, const std::filesystem::path& temporary,
                                const std::function<Result<bool>(std::string&)>& produce);
    // Copies the rest of `source_fd` byte for byte.
    Result<void> copy(const std::filesystem::path& destination, int source_fd);
    void keep() { written_.clear(); }

private:
    template <class Fill>
    Result<void> create(const std::filesystem::path& destination, const std::filesystem::path& temporary, Fill&& fill);
    std::vector<std::filesystem::path> written_;
};

}  // namespace fennmoor::attachments
