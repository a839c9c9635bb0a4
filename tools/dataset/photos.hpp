#pragma once
// The photos the generator uploads: a small pool of real JPEG files made with libvips in a
// scratch folder of their own (removed with the pool), each upload taking the next file in turn.
#include <filesystem>
#include <vector>

#include "error.hpp"

namespace fennmoor::dataset {

class PhotoPool {
public:
    static Result<PhotoPool> make(int count);
    PhotoPool(PhotoPool&& other) noexcept;
    PhotoPool& operator=(PhotoPool&&) = delete;
    ~PhotoPool();

    const std::filesystem::path& next();

private:
    PhotoPool() = default;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
    std::size_t next_ = 0;
};

}  // namespace fennmoor::dataset
