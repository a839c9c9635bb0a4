#pragma once
// spdlog's daily sink turns over at local midnight; our files are per UTC day, named
// "<base>.YYYY-MM-DD", opened for appending, never pruned.
#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "error.hpp"

namespace fennmoor::logging {

class UtcDailyFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Opens today's file (by the core clock) so that a folder that cannot hold it fails at start.
    static Result<std::shared_ptr<UtcDailyFileSink>> open(std::filesystem::path dir, std::string base);
    ~UtcDailyFileSink() override;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    UtcDailyFileSink(std::filesystem::path dir, std::string base) : dir_(std::move(dir)), base_(std::move(base)) {}
    // Opens the file of `date`, recreating the folder when it has gone; false when it cannot.
    bool switch_to(const std::string& date, std::string* error);

    std::filesystem::path dir_;
    std::string base_;
    std::string date_;
    std::FILE* file_ = nullptr;
};

}  // namespace fennmoor::logging
