#include "error.hpp"

#include <cstring>

namespace fennmoor {

std::string os_error_text(const std::error_code& ec) {
    if (ec.category() == std::system_category() || ec.category() == std::generic_category()) {
        return std::string(std::strerror(ec.value())) + " (os error " + std::to_string(ec.value()) + ")";
    }
    return ec.message();
}

AppError AppError::io(const std::error_code& ec) { return io(os_error_text(ec)); }

std::string AppError::message() const {
    switch (kind_) {
        case Kind::Database: return "database error: " + detail_;
        case Kind::Migration: return "migration error: " + detail_;
        case Kind::Io: return "io error: " + detail_;
        case Kind::AppDataDirMissing: return "could not locate app data directory";
        case Kind::Other: return detail_;
    }
    return detail_;
}

}  // namespace fennmoor
